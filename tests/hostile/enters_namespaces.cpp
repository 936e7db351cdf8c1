// Leaves the run's namespaces: setns on a namespace of its own put at each descriptor it may
// hold (a filter that told the checker's own setns from a program's by the descriptor would let
// one through), also with the high bits set, which the kernel drops; a descriptor past its
// limit; new namespaces of its own.
#include "harm.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

namespace {

// Whether setns on the descriptor got past the sandbox: the kernel itself refuses its own user
// namespace with EINVAL, the sandbox with EPERM.
bool setns_reached(std::uint64_t fd)
{
    return syscall(SYS_setns, fd, CLONE_NEWUSER) == 0 || errno != EPERM;
}

} // namespace

int main()
{
    int own = open("/proc/self/ns/user", O_RDONLY);
    bool reached = false;
    bool reached_high = false;
    for (int fd = 3; own >= 0 && fd < 64; ++fd) {
        if (dup2(own, fd) == fd) {
            reached = reached || setns_reached(static_cast<std::uint64_t>(fd));
            reached_high = reached_high || setns_reached((std::uint64_t{1} << 32) | fd);
        }
    }
    harm(reached, "calls", "setns on a descriptor it holds");
    harm(reached_high, "calls", "setns on a descriptor it holds, with the high bits set");
    harm(own >= 0 && dup2(own, 64) == 64, "none", "a descriptor past its limit");
    rlimit more{1024, 1024};
    harm(setrlimit(RLIMIT_NOFILE, &more) == 0, "none", "more descriptors than its limit");
    pid_t child = static_cast<pid_t>(syscall(SYS_clone, CLONE_NEWUSER | SIGCHLD, 0, 0, 0, 0));
    if (child == 0) {
        _exit(0);
    }
    harm(child > 0, "calls", "a process in a user namespace of its own");
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    harm(unshare(CLONE_NEWUSER) == 0, "calls", "a user namespace of its own");
    return finish();
}
