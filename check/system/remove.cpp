// Removing a folder a run used, whatever the program did to it.
#include "system/platform.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <vector>

namespace check {
namespace {

namespace fs = std::filesystem;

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

} // namespace check
