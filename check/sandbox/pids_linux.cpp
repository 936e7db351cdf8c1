// The pid namespace of a thread's runs, and its init: made once a thread by a helper that
// shares the checker's descriptors, which enters the thread's user namespace, makes the pid
// namespace and the init in it as a child of the thread's, and ends.
#include "sandbox/sandbox_linux.h"

#include "system/fd.h"
#include "system/helper_linux.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>

namespace check {
namespace {

constexpr const char *most_pids_text = "1024"; // most_pids

thread_local std::unique_ptr<ThreadPids> pids_of_thread;

// The init needs no file once it runs: it takes a mount namespace of its own whose root is an
// empty folder in memory, mounted over the old and entered (setns takes the topmost), so that
// its /proc/1/mountinfo, which a run's program may read, names nothing of the machine's: a table
// shows only what its process's root reaches. With the calls a thread's filter leaves, which
// are no pivot_root nor chroot; where a step fails, the init keeps what it has.
void leave_the_files()
{
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return;
    }
    Fd own(open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC));
    if (own.get() >= 0 &&
        mount("tmpfs", "/", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=4k,mode=0500") == 0) {
        setns(own.get(), CLONE_NEWNS);
    }
}

// The most descriptors a copy of the checker's may hold, to close where /proc is not there.
constexpr int most_descriptors = 1 << 20;

// How long the thread waits for the helper's word, and for the init's answer: the init ends
// every process of its namespace with SIGKILL before it answers.
constexpr int answer_milliseconds = 10000;

struct PidHelper {
    int user;
    int requests;
    int answers;
    bool bound;
};

// In the helper: the thread's user namespace, a pid namespace owned by it, and its init, a
// child of the thread's. Sends back its errno, the namespace's descriptor and the init's pid.
int make_pid_namespace(void *asked)
{
    const PidHelper &helper = *static_cast<const PidHelper *>(asked);
    int user = helper.user;
    int requests = helper.requests;
    int answers = helper.answers;
    bool bound = helper.bound;
    int failed = become_other_user();
    if (failed == 0 && setns(user, CLONE_NEWUSER) != 0) {
        failed = errno;
    }
    if (failed == 0 && unshare(CLONE_NEWPID) != 0) {
        failed = errno;
    }
    pid_t first = -1;
    if (failed == 0) {
        first = static_cast<pid_t>(syscall(SYS_clone, CLONE_PARENT | SIGCHLD, 0, 0, 0, 0));
        if (first == 0) {
            run_init(requests, answers, bound);
        }
        failed = first < 0 ? errno : 0;
    }
    // Only once it has an init may a namespace be entered.
    int entered = failed == 0 ? open("/proc/self/ns/pid_for_children", O_RDONLY | O_CLOEXEC) : -1;
    if (failed == 0 && entered < 0) {
        failed = errno;
    }
    int said[3] = {failed, entered, first};
    return write(answers, said, sizeof said) == static_cast<ssize_t>(sizeof said) ? 0 : errno;
}

} // namespace

// The init, pid 1 of the namespace, in a copy of its maker's memory and descriptors (a run
// server's, or the checker's own): it keeps only its two pipes' ends (any other would keep
// another thread's run from seeing its own pipe end close) and, ignoring SIGCHLD, has what comes
// back to it reaped at once. Every signal
// stays blocked. On each byte asked, it ends every other process of the namespace, waits until
// none is left, and answers; the first answer says whether it bounded the namespace's pids. It
// ends when the thread closes its end, or with the thread; where a step fails, at once, before
// its first answer, which fails the thread's start.
void run_init(int requests, int answers, bool bound)
{
    if (dup2(requests, 0) < 0 || dup2(answers, 1) < 0 || close_from(2, most_descriptors) != 0 ||
        prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) {
        _exit(1);
    }
    blank_command_line();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN; // NOLINT(cppcoreguidelines-pro-type-union-access): the C type
    sigaction(SIGCHLD, &ignore, nullptr);
    char set = bound && write_file("/proc/sys/kernel/pid_max", most_pids_text) ? 1 : 0;
    leave_the_files();
    for (char asked = 0; read(0, &asked, 1) == 1;) {
        kill(-1, SIGKILL);
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        if (write(1, &set, 1) != 1) {
            break;
        }
    }
    _exit(0);
}

ThreadPids::~ThreadPids()
{
    forget();
}

void ThreadPids::forget()
{
    end_server();
    namespace_.reset();
    requests_.reset();
    answers_.reset();
    siginfo_t info{};
    pid_t init = init_;
    init_ = -1;
    if (init <= 0 ||
        waitid(P_PID, static_cast<id_t>(init), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return; // not a child of this thread's: its number may be another process's now
    }
    // An init ends once every process of its namespace is reaped, those too that are this
    // thread's children (a run's program, what it made with CLONE_PARENT): whatever of this
    // thread ends first, until the init has. No run of the thread's is going on.
    kill(init, SIGKILL);
    for (;;) {
        pid_t reaped = waitpid(-1, nullptr, __WNOTHREAD);
        if (reaped == init || (reaped < 0 && errno != EINTR)) {
            break;
        }
    }
}

int ThreadPids::make(const Namespaces &made, bool bound, bool served)
{
    if (made.error() != 0) {
        return made.error();
    }
    if (served && make_served(made, bound) == 0) {
        return 0;
    }
    forget(); // what a server that could not start left: the checker's own helper makes them
    Fd init_requests;
    Fd init_answers;
    if (int error = open_init_pipes(init_requests, init_answers); error != 0) {
        return error;
    }
    // Sharing the checker's descriptors, so that the namespace's descriptor it opens is the
    // checker's too.
    PidHelper helper{made.fds()[0].get(), init_requests.get(), init_answers.get(), bound};
    int error = run_helper(make_pid_namespace, &helper, Shares::descriptors);
    // The init holds its own; with these closed, an init that has gone is an end to read.
    init_requests.reset();
    init_answers.reset();
    if (error != 0) {
        return error;
    }
    int said[3] = {ECHILD, -1, -1}; // its errno, the namespace's descriptor, the init's pid
    if (read_within(answers_.get(), said, sizeof said, answer_milliseconds) !=
        static_cast<long>(sizeof said)) {
        return errno == EINTR || errno == ETIMEDOUT ? errno : ECHILD;
    }
    namespace_.reset(said[1]);
    init_ = said[2];
    if (said[0] != 0) {
        return said[0];
    }
    return first_answer();
}

int ThreadPids::open_init_pipes(Fd &init_requests, Fd &init_answers)
{
    int requests[2];
    int answers[2];
    if (pipe2(requests, O_CLOEXEC) != 0) {
        return errno;
    }
    requests_.reset(requests[1]);
    init_requests.reset(requests[0]);
    if (pipe2(answers, O_CLOEXEC) != 0) {
        return errno;
    }
    answers_.reset(answers[0]);
    init_answers.reset(answers[1]);
    return 0;
}

int ThreadPids::first_answer()
{
    char asked = 0;
    char answer = 0;
    if (write(requests_.get(), &asked, 1) != 1 ||
        read_within(answers_.get(), &answer, 1, answer_milliseconds) != 1) {
        return ECHILD;
    }
    bounded_ = answer == 1;
    return 0;
}

bool ThreadPids::clear()
{
    char asked = 0;
    char answer = 0;
    broken_ = broken_ || write(requests_.get(), &asked, 1) != 1 ||
              read_within(answers_.get(), &answer, 1, answer_milliseconds) != 1;
    return !broken_;
}

namespace {

// Whether a child of the thread's has ended, or is not its child.
bool gone(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

} // namespace

bool ThreadPids::broken() const
{
    return broken_ || gone(init_) || (server_ > 0 && gone(server_));
}

bool ThreadPids::init_gone() const
{
    return gone(init_);
}

std::unique_ptr<ThreadPids> &thread_pids()
{
    return pids_of_thread;
}

bool pid_namespace_gone()
{
    // An init that is going has closed its pipes' ends before it ends what is left.
    return pids_of_thread && (pids_of_thread->init_gone() || !pids_of_thread->clear());
}

void end_left_in_pid_namespace()
{
    // Where its init has gone, the run's program may not be reaped yet, which the init's end
    // waits for: the thread's next run makes another.
    if (pids_of_thread) {
        pids_of_thread->clear();
    }
}

} // namespace check
