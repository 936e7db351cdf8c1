// What /proc says of the processes a run left behind, and of its pid namespace's init.
#include "run/processes.h"

#include "system/fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace check {
namespace {

// The pids a /proc children list names.
std::vector<pid_t> children_in(const std::string &list)
{
    Fd children(open(list.c_str(), O_RDONLY | O_CLOEXEC));
    std::string pids;
    char buffer[4096];
    for (ssize_t n = sizeof buffer; children.get() >= 0 && n == sizeof buffer;) {
        n = read(children.get(), buffer, sizeof buffer); // a short read is the whole list
        pids.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    std::vector<pid_t> found;
    for (const char *at = pids.c_str(); *at != '\0';) {
        char *end = nullptr;
        auto pid = static_cast<pid_t>(std::strtol(at, &end, 10));
        if (end == at) {
            break;
        }
        found.push_back(pid);
        at = end;
    }
    return found;
}

// What /proc/PID/stat says after the process's name (its state, its parent, its group, its
// session...), or empty where the process has gone: the name may hold blanks and parentheses.
std::string after_name(const std::string &pid)
{
    Fd stat(open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
    char text[512];
    ssize_t got = stat.get() >= 0 ? read(stat.get(), text, sizeof text - 1) : -1;
    text[std::max<ssize_t>(got, 0)] = '\0';
    const char *after = std::strrchr(text, ')');
    return after != nullptr && after[1] == ' ' ? std::string(after + 2) : std::string();
}

// Whether that text's state is that of a process that has ended.
bool ended(const std::string &after)
{
    return !after.empty() && (after[0] == 'Z' || after[0] == 'X');
}

// Whether the process is in the session of another run whose program is not reaped yet: that
// run first says whether its session lives on, and then ends it.
bool in_another_run(pid_t pid, pid_t running)
{
    pid_t session = getsid(pid);
    return session > 0 && session != pid && session != running && kill(session, 0) == 0;
}

} // namespace

// The children of this thread but `running` and `init` (its pid namespace's, which lasts):
// what the thread's ended runs left behind. Linux gives an orphan to the nearest subreaper:
// while a run's program runs, that is the program itself; after it, the init of its namespace,
// or without one the checker, where the first of its threads alive takes it, the main one. So a
// run on another thread looks there too, where the main thread makes no run meanwhile (a
// class's runs are all made on threads of their own).
std::vector<pid_t> orphans(pid_t running, pid_t init, pid_t server)
{
    std::vector<pid_t> found;
    std::vector<pid_t> own = children_in("/proc/thread-self/children");
    std::copy_if(own.begin(), own.end(), std::back_inserter(found),
                 [&](pid_t pid) { return pid != running && pid != init && pid != server; });
    if (syscall(SYS_gettid) != getpid()) { // not the main thread
        std::vector<pid_t> main_thread =
            children_in("/proc/self/task/" + std::to_string(getpid()) + "/children");
        std::copy_if(main_thread.begin(), main_thread.end(), std::back_inserter(found),
                     [&](pid_t pid) {
                         return pid != running && pid != server && !in_another_run(pid, running);
                     });
    }
    return found;
}

bool has_exited(pid_t pid)
{
    return ended(after_name(std::to_string(pid)));
}

// Whether a process other than `leader` is still running in its session: what a program that
// has just ended left behind. Orphans go to the checker's first thread, whichever thread started
// their run, so the session, not the sweep, says which run left them.
bool session_lives_on(pid_t leader)
{
    bool found = false;
    std::unique_ptr<DIR, int (*)(DIR *)> proc(opendir("/proc"), closedir);
    for (dirent *entry = proc ? readdir(proc.get()) : nullptr; entry != nullptr && !found;
         entry = readdir(proc.get())) {
        char *end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == leader) {
            continue;
        }
        std::string after = after_name(entry->d_name); // state ppid pgrp session
        if (after.empty()) {
            continue;
        }
        char *field = nullptr;
        std::strtol(after.c_str() + 1, &field, 10); // the parent
        std::strtol(field, &field, 10);             // the group
        found = std::strtol(field, nullptr, 10) == leader && !ended(after);
    }
    return found;
}

// A descriptor that becomes readable once the process has ended, where the system gives one
// (Linux 5.3 on; not under every emulator); else -1. It is close-on-exec.
int open_end_descriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Whether a pid namespace's init has no child: once the run's program has ended, that is none
// of the run's processes left in it. Not where its children cannot be read.
bool holds_only_itself(pid_t init)
{
    std::string self = std::to_string(init);
    Fd children(
        open(("/proc/" + self + "/task/" + self + "/children").c_str(), O_RDONLY | O_CLOEXEC));
    char byte = 0;
    return children.get() >= 0 && read(children.get(), &byte, 1) == 0;
}

// Whether a pid namespace's init has a child still running, not one that has just ended and
// waits for the init to collect it: once the run's program has ended, a process it left,
// whichever session it made.
bool holds_a_living_process(pid_t init)
{
    std::string self = std::to_string(init);
    std::string list = "/proc/" + self;
    list += "/task/" + self + "/children";
    std::vector<pid_t> children = children_in(list);
    return std::any_of(children.begin(), children.end(), [](pid_t pid) {
        std::string after = after_name(std::to_string(pid));
        return !after.empty() && !ended(after);
    });
}

std::uint64_t checker_high_water()
{
    Fd status(open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char buffer[4096];
    ssize_t n = status.get() >= 0 ? read(status.get(), buffer, sizeof buffer - 1) : -1;
    buffer[std::max<ssize_t>(n, 0)] = '\0';
    const char *mark = std::strstr(buffer, "\nVmHWM:");
    if (mark != nullptr) {
        return std::strtoull(mark + std::strlen("\nVmHWM:"), nullptr, 10) * 1024; // in kB there
    }
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    return static_cast<std::uint64_t>(own.ru_maxrss) * 1024; // NOLINT: glibc's union
}

} // namespace check
