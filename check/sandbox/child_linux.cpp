// The sandbox's steps in the child, between vfork and exec, which the runner takes in order
// (run/child_posix.cpp): plain system calls only, on what the parent made beforehand.
#include "sandbox/sandbox_linux.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <memory>

namespace check {
namespace {

// The program's process until its exec, run in the checker's memory on a stack of its own: the
// thread's, used by one run at a time.
constexpr std::size_t stack_size = std::size_t{64} << 10;

struct Job {
    void (*program)(const void *);
    const void *argument;
};

struct RunStack {
    std::unique_ptr<char[]> stack = std::make_unique<char[]>(stack_size);
    Job job{};
};

thread_local std::unique_ptr<RunStack> run_stack;

int run_job(void *job)
{
    const Job &what = *static_cast<const Job *>(job);
    what.program(what.argument);
    return 127; // returned, not _exit: the sanitizers know no stack but the thread's
}

} // namespace

void *keep_run_stack()
{
    if (!run_stack) {
        run_stack = std::make_unique<RunStack>();
    }
    return run_stack.get();
}

int Confined::enter_other_user() const
{
    return confinement_ == Confinement::none ? 0 : become_other_user();
}

int Confined::enter_namespaces() const
{
    if (processes_ == 0) { // none taken
        return 0;
    }
    for (int i = 0; i < namespace_kinds; ++i) {
        if (setns(namespaces_[i].get(), namespace_flags[i]) != 0) {
            return errno;
        }
    }
    if (mounts_ >= 0 && setns(mounts_, CLONE_NEWNS) != 0) {
        return errno;
    }
    if (!counted_) { // the bound would count every process of the user's
        return 0;
    }
    // Counted in this user namespace, the run's processes only; the thread's own there count
    // too.
    unsigned long most_processes = processes_ + lasting_;
    rlimit most{most_processes, most_processes};
    return setrlimit(RLIMIT_NPROC, &most) == 0 ? 0 : errno;
}

// The thread's pid namespace for the children it makes, and the program's process there. Its
// exec (or end) clears the third of `started`, as a futex, for the parent to wait on, so that
// this child need not.
int Confined::start_in_pid_namespace(void (*program)(const void *), const void *argument,
                                     volatile int *started) const
{
    RunStack &stack = *static_cast<RunStack *>(run_stack_);
    if (setns(pid_namespace_, CLONE_NEWPID) != 0) {
        return errno;
    }
    started[1] = init_;
    stack.job = {program, argument};
    started[2] = 1;
    int pid = clone(run_job, stack.stack.get() + stack_size,
                    CLONE_PARENT | CLONE_VM | CLONE_CHILD_CLEARTID | SIGCHLD, &stack.job, nullptr,
                    nullptr, const_cast<int *>(&started[2])); // NOLINT: the kernel's type
    if (pid < 0) {
        started[2] = 0;
        return errno;
    }
    started[0] = pid;
    return 0;
}

int Confined::enter_walls() const
{
    if (confinement_ == Confinement::none) {
        return 0;
    }
    int error = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 ? 0 : errno;
    if (error == 0 && ruleset_ >= 0) {
        error = landlock_enter(ruleset_);
    }
    if (error == 0 && seccomp_.filter != nullptr) {
        error = seccomp_enter(seccomp_);
    }
    return error;
}

} // namespace check
