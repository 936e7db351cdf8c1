#include "compile/worth.h"

#include "compile/header.h"
#include "compile/sha256.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace check {
namespace {

// A source larger than a lesson's is not read to be counted (the judge refuses it too).
constexpr std::size_t largest_counted = std::size_t{1} << 20;

// The compiles that would use a header, by header: those the run holds, by their bytes' hash,
// and those asked for.
struct Expected {
    std::mutex mutex;
    std::map<std::string, std::set<std::string>> sources;
    std::map<std::string, unsigned> asked;
    unsigned at_once = 1;
};

Expected &expected()
{
    static Expected all;
    return all;
}

// The cores this process may run on (taskset's), which may be fewer than the machine's.
unsigned cores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    return std::max(1U, std::thread::hardware_concurrency());
}

std::string text_of(const std::string &path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    std::string text(largest_counted + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text.size() > largest_counted ? std::string() : text;
}

} // namespace

void expect_sources(const std::vector<std::string> &paths, unsigned at_once)
{
    Expected &all = expected();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.at_once = std::max(1U, std::min(at_once, cores()));
    for (const std::string &path : paths) {
        std::string text = text_of(path);
        FirstInclude first = costly_first_include(text);
        if (!first.header.empty()) {
            all.sources[first.header].insert(Sha256().add(text).hex());
        }
    }
}

// With k compiles at once, while one makes the form the others compile without it: it pays
// when the sources outnumber about three rounds of them; alone, from the fifth.
bool worth_making(const std::string &header)
{
    Expected &all = expected();
    std::lock_guard<std::mutex> lock(all.mutex);
    unsigned asked = ++all.asked[header];
    auto held = static_cast<unsigned>(all.sources[header].size());
    return std::max(asked, held) >= std::max(5U, 3 * all.at_once + 1);
}

} // namespace check
