#include "system/helper_linux.h"

#include "system/process_posix.h"

#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <memory>

namespace check {
namespace {

constexpr std::size_t stack_size = std::size_t{64} << 10;

// A helper that shares no memory runs on its copy of this stack, as a forked child would.
pid_t clone_copy(int (*body)(void *), void *argument, unsigned long flags)
{
    auto pid = static_cast<pid_t>(syscall(SYS_clone, flags | SIGCHLD, 0, 0, 0, 0));
    if (pid == 0) {
        _exit(body(argument)); // NOLINT: system calls only
    }
    return pid;
}

} // namespace

int run_helper(int (*body)(void *), void *argument, Shares shares)
{
    std::unique_ptr<char[]> stack;
    if (shares == Shares::everything) {
        stack = std::make_unique<char[]>(stack_size);
    }
    pid_t pid = -1;
    int error = 0;
    {
        SignalsBlocked blocked;
        switch (shares) {
        case Shares::nothing:
            pid = clone_copy(body, argument, 0);
            break;
        case Shares::descriptors:
            pid = clone_copy(body, argument, CLONE_FILES);
            break;
        case Shares::everything:
            pid = clone(body, stack.get() + stack_size,
                        CLONE_VM | CLONE_VFORK | CLONE_FILES | SIGCHLD, argument);
            break;
        }
        error = errno;
    }
    if (pid < 0) {
        return error;
    }
    int status = 0;
    wait_for(pid, &status);
    return !WIFEXITED(status) ? ECHILD : WEXITSTATUS(status);
}

} // namespace check
