// seccomp: the system calls a learner's program, or the compiler, has no use for, refused with
// an error (never a kill, so that a runtime that tries one carries on): sockets, tracing where
// Landlock does not keep it within the run, other processes' memory, keyrings, bpf, perf
// events, userfaultfd, io_uring, mounts and namespaces, typing into a terminal; for a program
// also shared memory, which its memory limit would not count. clone3 says it is not there, so that
// the C library falls back to clone, whose flags the filter can see.
#include "run/sandbox_parts.h"

#include <cerrno>

#ifdef FIRST_STEPS_SECCOMP
#include <seccomp.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <vector>
#endif

namespace check {

#ifdef FIRST_STEPS_SECCOMP
namespace {

constexpr int refused[] = {
    SCMP_SYS(socket),
    SCMP_SYS(socketpair),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(pidfd_getfd),
    SCMP_SYS(add_key),
    SCMP_SYS(request_key),
    SCMP_SYS(keyctl),
    SCMP_SYS(bpf),
    SCMP_SYS(perf_event_open),
    SCMP_SYS(userfaultfd),
    SCMP_SYS(mount),
    SCMP_SYS(umount2),
    SCMP_SYS(pivot_root),
    SCMP_SYS(chroot),
    SCMP_SYS(unshare),
    SCMP_SYS(mount_setattr),
    SCMP_SYS(move_mount),
    SCMP_SYS(open_tree),
    SCMP_SYS(fsopen),
    SCMP_SYS(fsconfig),
    SCMP_SYS(fsmount),
    SCMP_SYS(fspick),
};
constexpr int missing[] = {SCMP_SYS(clone3), SCMP_SYS(io_uring_setup), SCMP_SYS(io_uring_enter),
                           SCMP_SYS(io_uring_register)};
// Memory a program's memory limit would not count, and System V objects, which would outlive
// its run in the thread's IPC namespace.
constexpr int shared_memory[] = {SCMP_SYS(shmget), SCMP_SYS(msgget), SCMP_SYS(semget),
                                 SCMP_SYS(mq_open), SCMP_SYS(memfd_create)};
constexpr unsigned long new_namespaces[] = {CLONE_NEWNS,    CLONE_NEWUSER, CLONE_NEWPID,
                                            CLONE_NEWNET,   CLONE_NEWIPC,  CLONE_NEWUTS,
                                            CLONE_NEWCGROUP};
constexpr unsigned long terminal_typing[] = {TIOCSTI, TIOCLINUX};

// The filters: one on each of the checker's threads that start programs, from the first, which
// each program they start keeps (so that a run makes none of its own, which costs more than
// the run); a run's own, which refuses the calls the thread still needs in the run's child
// (setns); and the compiler's, over the thread's.
enum class Filter { thread, run, compiler };

// The rules, each refused with its errno; false when one could not be added.
bool add_rules(scmp_filter_ctx filter, Filter kind)
{
    if (kind == Filter::run) {
        return seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(setns), 0) == 0;
    }
    bool made = kind == Filter::thread ||
                seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(setns), 0) == 0;
    for (int call : refused) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
    }
    // Landlock keeps tracing within the run, where the sanitizers' leak checker needs it; without
    // Landlock, none.
    if (!layer_available(Layer::landlock)) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ptrace), 0) == 0;
    }
    for (int call : missing) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), call, 0) == 0;
    }
    for (unsigned long flag : new_namespaces) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                                        SCMP_A0(SCMP_CMP_MASKED_EQ, flag, flag)) == 0;
    }
    for (unsigned long request : terminal_typing) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1,
                                        SCMP_A1(SCMP_CMP_EQ, request)) == 0;
    }
    if (kind == Filter::thread) {
        for (int call : shared_memory) {
            made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
        }
        constexpr unsigned long shared_anonymous = MAP_SHARED | MAP_ANONYMOUS;
        made = made && seccomp_rule_add(
                           filter, SCMP_ACT_ERRNO(ENOMEM), SCMP_SYS(mmap), 1,
                           SCMP_A3(SCMP_CMP_MASKED_EQ, shared_anonymous, shared_anonymous)) == 0;
    }
    return made;
}

// The filter as BPF, made once: libseccomp writes it to a descriptor, read back here.
std::vector<sock_filter> compile(Filter kind)
{
    std::vector<sock_filter> program;
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (filter == nullptr) {
        return program;
    }
    int pipe_ends[2] = {-1, -1};
    bool made = seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_ERRNO(ENOSYS)) == 0 &&
                seccomp_attr_set(filter, SCMP_FLTATR_CTL_NNP, 0) == 0 &&
                // A tree, not a list: the kernel runs the filter for every call number as it
                // takes it, and each call of the program's runs it again.
                seccomp_attr_set(filter, SCMP_FLTATR_CTL_OPTIMIZE, 2) == 0 &&
                add_rules(filter, kind) && pipe2(pipe_ends, O_CLOEXEC) == 0 &&
                seccomp_export_bpf(filter, pipe_ends[1]) == 0;
    seccomp_release(filter);
    if (pipe_ends[1] >= 0) {
        close(pipe_ends[1]);
    }
    sock_filter buffer[256];
    for (ssize_t got = 1; made && got > 0;) {
        got = read(pipe_ends[0], buffer, sizeof buffer);
        made = got >= 0 && got % static_cast<ssize_t>(sizeof(sock_filter)) == 0;
        program.insert(program.end(), buffer,
                       buffer + (made ? got / static_cast<ssize_t>(sizeof(sock_filter)) : 0));
    }
    if (pipe_ends[0] >= 0) {
        close(pipe_ends[0]);
    }
    if (!made) {
        program.clear();
    }
    return program;
}

const std::vector<sock_filter> &filter_for(Filter kind)
{
    static const std::vector<sock_filter> filters[] = {
        compile(Filter::thread), compile(Filter::run), compile(Filter::compiler)};
    return filters[static_cast<int>(kind)];
}

int install(Filter kind)
{
    const std::vector<sock_filter> &filter = filter_for(kind);
    sock_fprog program{static_cast<unsigned short>(filter.size()),
                       const_cast<sock_filter *>(filter.data())}; // NOLINT: the kernel's type
    // Without the speculation mitigation that a filter turns on by default, which slows the
    // program and guards nothing here.
    if (syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_SPEC_ALLOW, &program) ==
        0) {
        return 0;
    }
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0 ? 0 : errno;
}

} // namespace

bool seccomp_available()
{
    static const bool given =
        prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0 && !filter_for(Filter::thread).empty() &&
        !filter_for(Filter::run).empty() && !filter_for(Filter::compiler).empty();
    return given;
}

int seccomp_enter_thread()
{
    thread_local const int error =
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 ? install(Filter::thread) : errno;
    return error;
}

int seccomp_enter(Confinement confinement)
{
    return install(confinement == Confinement::program ? Filter::run : Filter::compiler);
}

#else

bool seccomp_available()
{
    return false;
}

int seccomp_enter_thread()
{
    return ENOSYS;
}

int seccomp_enter(Confinement /*confinement*/)
{
    return ENOSYS;
}

#endif

} // namespace check
