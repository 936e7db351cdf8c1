// Runs a command as on a kernel without Landlock: a seccomp filter makes its first call, and so
// every one after, say the system has none. For the tests of what the checker says then. Built
// with REFUSED_CALL=SYS_unshare instead, as on a system that restricts user namespaces, which
// refuses them.
//   without_landlock COMMAND [ARG...]
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

#ifndef REFUSED_CALL
#define REFUSED_CALL SYS_landlock_create_ruleset
#define REFUSED_ERROR ENOSYS
#endif

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: without_landlock COMMAND [ARG...]\n", stderr);
        return 2;
    }
    // The same number on every architecture: the calls since 5.13 share one table.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, REFUSED_CALL, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | REFUSED_ERROR),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{sizeof program / sizeof program[0], program};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        std::perror("without_landlock");
        return 2;
    }
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
