// What the runners of every platform share.
#include "run/run.h"
#include "system/platform.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace check {
namespace {

namespace fs = std::filesystem;

std::atomic<int> stop_signal{0};
std::atomic<bool> removal_error{false};
std::atomic<RemovalNote> removal_note{nullptr};

// A program may have taken away the rights it had on what it made: they are given back, on
// every folder and file below `top`, before it is removed again. Nothing is followed through a
// link.
void give_back_rights(const fs::path &top)
{
    std::vector<fs::path> left = {top};
    while (!left.empty()) {
        fs::path path = left.back();
        left.pop_back();
        std::error_code error;
        fs::permissions(path, fs::perms::owner_all,
                        fs::perm_options::add | fs::perm_options::nofollow, error);
        if (!fs::is_directory(fs::symlink_status(path, error))) {
            continue;
        }
        for (fs::directory_iterator it(path, error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            left.push_back(it->path());
        }
    }
}

} // namespace

Run failed_run(Fault fault, int error, std::string place)
{
    Run result;
    result.end = End::fault;
    result.fault = fault;
    result.code = error;
    result.fault_place = std::move(place);
    return result;
}

Run stopped_run()
{
    Run result;
    result.end = End::interrupted;
    return result;
}

bool ended_by_watch(Run &run, bool over, bool late, const Limits &limits)
{
    if (interruption() != 0) {
        run.end = End::interrupted;
    } else if (over && limits.stop_at_output) {
        run.end = End::output_limit;
    } else if (late) {
        run.end = End::timed_out;
    } else {
        return false;
    }
    return true;
}

unsigned long cpu_seconds(const Limits &limits)
{
    return static_cast<unsigned long>(std::ceil(limits.seconds)) + 1;
}

std::vector<std::string> path_candidates(const std::string &path, char separator,
                                         const std::string &name)
{
    std::vector<std::string> candidates;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find(separator, start), path.size());
        if (end > start) {
            candidates.push_back(path.substr(start, end - start) + "/" + name);
        }
        start = end + 1;
    }
    return candidates;
}

std::shared_mutex &start_lock()
{
    static std::shared_mutex lock;
    return lock;
}

void remove_tree(const std::string &path)
{
    fs::path folder = fs::u8path(path);
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) {
        give_back_rights(folder);
        error.clear();
        fs::remove_all(folder, error);
    }
    std::error_code gone;
    bool left = fs::symlink_status(folder, gone).type() != fs::file_type::not_found;
    if (error || left) {
        removal_error = true;
        RemovalNote note = removal_note;
        if (note != nullptr) {
            note(path, error ? error.value() : 0);
        }
    }
}

bool removal_failed()
{
    return removal_error;
}

void on_removal_failure(RemovalNote note)
{
    removal_note = note;
}

void interrupt(int signal)
{
    int none = 0;
    stop_signal.compare_exchange_strong(none, signal);
}

int interruption()
{
    return stop_signal;
}

int interruption_status()
{
    return 128 + stop_signal;
}

} // namespace check
