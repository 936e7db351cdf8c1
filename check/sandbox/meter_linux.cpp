#include "sandbox/meter.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace check {
namespace {

constexpr std::chrono::milliseconds every{20};

// A small /proc file's text; empty when the process has gone.
std::string read_small(const std::string &path)
{
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    char buffer[4096];
    for (ssize_t n = 0; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

std::vector<long> numbers(const std::string &text)
{
    std::vector<long> list;
    for (const char *at = text.c_str(); *at != '\0';) {
        char *end = nullptr;
        long value = std::strtol(at, &end, 10);
        if (end == at) {
            break;
        }
        list.push_back(value);
        at = end;
    }
    return list;
}

// The threads of a process.
std::vector<std::string> threads(const std::string &tasks)
{
    std::vector<std::string> names;
    if (DIR *listing = opendir(tasks.c_str())) {
        for (dirent *entry = readdir(listing); entry != nullptr; entry = readdir(listing)) {
            if (entry->d_name[0] != '.') {
                names.emplace_back(entry->d_name);
            }
        }
        closedir(listing);
    }
    return names;
}

// The process and every process under it, by the children each thread of each has started.
std::vector<pid_t> tree(pid_t root)
{
    constexpr std::size_t most = 4096;
    std::vector<pid_t> found{root};
    for (std::size_t i = 0; i < found.size() && found.size() < most; ++i) {
        std::string tasks = "/proc/" + std::to_string(found[i]) + "/task/";
        for (const std::string &thread : threads(tasks)) {
            std::vector<long> children = numbers(read_small(tasks + thread + "/children"));
            std::transform(children.begin(), children.end(), std::back_inserter(found),
                           [](long child) { return static_cast<pid_t>(child); });
        }
    }
    return found;
}

// Its CPU time in clock ticks, with that of the children it has waited for unless `own`, from its
// stat line.
long ticks(const std::string &stat, bool own = false)
{
    std::size_t after = stat.rfind(')'); // its name may hold blanks and parentheses
    if (after == std::string::npos) {
        return 0;
    }
    // From the state on: the 12th to 15th fields past it are utime, stime, cutime, cstime.
    std::vector<long> fields;
    for (const char *at = stat.c_str() + after + 2; *at != '\0' && fields.size() < 16;) {
        char *end = nullptr;
        long value = std::strtol(at, &end, 10);
        fields.push_back(end == at ? 0 : value);
        at = end == at ? at + 1 : end;
        while (*at == ' ') {
            ++at;
        }
    }
    if (fields.size() < 15) {
        return 0;
    }
    return fields[11] + fields[12] + (own ? 0 : fields[13] + fields[14]);
}

} // namespace

Meter::Meter(pid_t pid, std::uint64_t memory_bytes, double cpu_seconds)
    : pid_(pid), memory_bytes_(memory_bytes), cpu_seconds_(cpu_seconds),
      next_(std::chrono::steady_clock::now() + every)
{
}

bool Meter::over(std::chrono::steady_clock::time_point now)
{
    if (now < next_ || (memory_bytes_ == 0 && cpu_seconds_ <= 0)) {
        return false;
    }
    next_ = now + every;
    sample();
    return over_memory() || over_cpu();
}

void Meter::sample()
{
    static const long tick = sysconf(_SC_CLK_TCK);
    static const long page = sysconf(_SC_PAGESIZE);
    std::uint64_t memory = 0;
    long cpu = 0;
    for (pid_t pid : tree(pid_)) {
        std::string proc = "/proc/" + std::to_string(pid);
        std::vector<long> statm = numbers(read_small(proc + "/statm")); // its second: resident
        std::uint64_t resident = statm.size() > 1 ? static_cast<std::uint64_t>(statm[1]) *
                                                        static_cast<std::uint64_t>(page)
                                                  : 0;
        std::string stat = read_small(proc + "/stat");
        memory += resident;
        cpu += ticks(stat);
        one_alone_over_ =
            one_alone_over_ || (memory_bytes_ > 0 && resident >= memory_bytes_) ||
            (cpu_seconds_ > 0 &&
             static_cast<double>(ticks(stat, true)) / static_cast<double>(tick) >= cpu_seconds_);
    }
    memory_ = std::max(memory_, memory);
    cpu_ = std::max(cpu_, static_cast<double>(cpu) / static_cast<double>(tick));
}

} // namespace check
