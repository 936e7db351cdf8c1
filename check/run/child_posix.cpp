// The child of a run, between vfork and exec: plain system calls only, which touch nothing of
// the parent's memory that it shares until then.
#include "run/child_posix.h"

#include "system/fd.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>

namespace check {
namespace {

// What the step that makes the program's process returns in the child of vfork once that
// process is made elsewhere, to take the steps after it.
constexpr int made_elsewhere = -1;

int other_user(const Setup &setup)
{
    return setup.confined->enter_other_user();
}

int namespaces(const Setup &setup)
{
    return setup.confined->enter_namespaces();
}

void take_steps(const Setup &setup, std::size_t first);

// Where the thread has a pid namespace, the program's process there, which takes the steps after
// this one; else this child is the program's process.
int program_process(const Setup &setup);

// A session, and so a process group, that every process it starts belongs to; on Linux, what its
// children leave behind comes back to it, not to the checker, while it runs.
int own_session(const Setup & /*setup*/)
{
    if (setsid() < 0) {
        return errno;
    }
#ifdef __linux__
    // An emulator may not know the call (qemu-user says EINVAL): orphans then go to the checker,
    // and the session's group still ends them.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 && errno != EINVAL) {
        return errno;
    }
#endif
    return 0;
}

// Before its descriptors move.
int walls(const Setup &setup)
{
    return setup.confined->enter_walls();
}

int default_signals(const Setup &setup)
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig : *setup.to_reset) {
        if (sigaction(sig, &standard, nullptr) != 0) {
            return errno;
        }
    }
    return 0;
}

// Its three streams, the report's end as 3 (close-on-exec), and no other descriptor.
int streams(const Setup &setup)
{
    bool ready = dup2(setup.in, 0) == 0 && dup2(setup.err, 2) == 2 &&
                 (setup.out < 0 ? close(1) == 0 || errno == EBADF : dup2(setup.out, 1) == 1) &&
                 dup2(setup.report, 3) == 3 && fcntl(3, F_SETFD, FD_CLOEXEC) == 0;
    if (!ready) {
        return errno;
    }
    return close_from(4, setup.most_descriptors); // one left open would be a leak: a failure
}

int folder(const Setup &setup)
{
    return chdir(setup.folder) == 0 ? 0 : errno;
}

int limits(const Setup &setup)
{
    for (const auto &[resource, limit] : *setup.limits) {
        if (setrlimit(resource, &limit) != 0) {
            return errno;
        }
    }
    return 0;
}

// Every signal was blocked across vfork: the program gets none blocked.
int unblock_signals()
{
    sigset_t none;
    sigemptyset(&none);
    return sigprocmask(SIG_SETMASK, &none, nullptr) == 0 ? 0 : errno;
}

int exec(const Setup &setup)
{
    if (int error = unblock_signals(); error != 0) {
        return error;
    }
    execve(setup.path, setup.argv, setup.envp);
    return errno;
}

struct Step {
    int (*take)(const Setup &);
    bool on_its_streams; // a failure from here on is told on 3, with its signals unblocked
};

// The child's steps from vfork to exec, in the order taken. Each returns 0, or the errno of what
// failed, which ends them.
constexpr Step steps[] = {
    {other_user, false},      // where the checker is root, the unprivileged user
    {namespaces, false},      // the thread's user, network, IPC and mount namespaces
    {program_process, false}, // in the thread's pid namespace, where it has one
    {own_session, false},     // its session; the subreaper of what it leaves
    {walls, false},           // no new privileges, Landlock, seccomp
    {default_signals, true},  // those the checker ignores or handles
    {streams, true},          // its three, and no other descriptor
    {folder, true},           // its run folder
    {limits, true},           // its time, memory, file size, descriptors
    {exec, true},             // the program
};

// The steps that the program's process takes where it was made apart from the child of vfork.
constexpr std::size_t after_program_process = [] {
    std::size_t at = 0;
    while (steps[at].take != program_process) {
        ++at;
    }
    return at + 1;
}();

void tell(int fd, int error)
{
    ssize_t ignored = write(fd, &error, sizeof error);
    (void)ignored;
}

void take_steps(const Setup &setup, std::size_t first)
{
    for (std::size_t at = first; at < std::size(steps); ++at) {
        int error = steps[at].take(setup);
        if (error == made_elsewhere) {
            return;
        }
        if (error != 0) {
            if (steps[at].on_its_streams) {
                unblock_signals();
            }
            tell(steps[at].on_its_streams ? 3 : setup.report, error);
            return;
        }
    }
}

void take_program_steps(const void *setup)
{
    take_steps(*static_cast<const Setup *>(setup), after_program_process);
}

int program_process(const Setup &setup)
{
    if (!setup.confined->own_pids()) {
        return 0;
    }
    int error = setup.confined->start_in_pid_namespace(take_program_steps, &setup, setup.started);
    return error != 0 ? error : made_elsewhere;
}

} // namespace

void start_child(const Setup &setup)
{
    take_steps(setup, 0);
    _exit(setup.started[0] > 0 ? 0 : 127);
}

namespace {

// The server has no handler of its own, and reset the checker's ignored signals at its start.
const std::vector<int> no_signals;

} // namespace

void start_served_child(const ServedRun &run)
{
    Confined walls(run.ruleset); // the rest of the walls are the server's already
    volatile int started[3] = {-1, -1, 0};
    Setup setup{run.path,   run.argv,    run.envp,   run.folder,           run.in, run.out, run.err,
                run.report, &no_signals, run.limits, run.most_descriptors, &walls, started};
    take_steps(setup, after_program_process);
}

} // namespace check
