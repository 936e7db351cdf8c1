// seccomp: the system calls a learner's program, or the compiler, has no use for, refused with
// an error (never a kill, so that a runtime that tries one carries on): sockets, tracing where
// Landlock does not keep it within the run, other processes' memory, keyrings, bpf, perf
// events, userfaultfd, io_uring, mounts and namespaces, typing into a terminal; for a program
// also shared memory, which its memory limit would not count. clone3 says it is not there, so that
// the C library falls back to clone, whose flags the filter can see. Where Landlock is the wall
// on files, a program's calls that may write a file also go to the checker, which only looks
// where each lands and lets it go on (writes.h).
#include "sandbox/sandbox_parts.h"

#include <cerrno>

#ifdef FIRST_STEPS_SECCOMP
#include <seccomp.h>

#include "system/helper_linux.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cstring>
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
    SCMP_SYS(pivot_root),
    SCMP_SYS(chroot),
};
// What the thread still needs to make and enter its runs' namespaces, refused in each run.
constexpr int namespace_calls[] = {
    SCMP_SYS(setns),         SCMP_SYS(unshare),    SCMP_SYS(mount),     SCMP_SYS(umount2),
    SCMP_SYS(mount_setattr), SCMP_SYS(move_mount), SCMP_SYS(open_tree), SCMP_SYS(fsopen),
    SCMP_SYS(fsconfig),      SCMP_SYS(fsmount),    SCMP_SYS(fspick),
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

// The calls that may write or make a file, and which of their flags say so for those that open:
// each goes to the checker when a run is watched. openat2 says it is not there, so that the C
// library falls back to openat, whose flags the filter can see.
constexpr int making[] = {
#ifdef SYS_creat
    SCMP_SYS(creat),    SCMP_SYS(mkdir),     SCMP_SYS(mknod),   SCMP_SYS(unlink),
    SCMP_SYS(rmdir),    SCMP_SYS(rename),    SCMP_SYS(link),    SCMP_SYS(symlink),
#endif
    SCMP_SYS(truncate), SCMP_SYS(mkdirat),   SCMP_SYS(mknodat), SCMP_SYS(unlinkat),
    SCMP_SYS(renameat), SCMP_SYS(renameat2), SCMP_SYS(linkat),  SCMP_SYS(symlinkat),
};
constexpr unsigned long writing_flags[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC};

// Calls that change a file's owner, mode, times or attributes by its path, which Landlock does
// not govern: a program could lock a classmate's folder or the user's own files. Where the C
// library's headers predate a call, its number, the same on every architecture since 424.
constexpr int changing_metadata[] = {
#ifdef SYS_chmod
    SCMP_SYS(chmod),
    SCMP_SYS(chown),
    SCMP_SYS(lchown),
    SCMP_SYS(utime),
    SCMP_SYS(utimes),
    SCMP_SYS(futimesat),
#endif
    SCMP_SYS(fchmod),
    SCMP_SYS(fchmodat),
    SCMP_SYS(fchown),
    SCMP_SYS(fchownat),
    SCMP_SYS(utimensat),
    SCMP_SYS(setxattr),
    SCMP_SYS(lsetxattr),
    SCMP_SYS(fsetxattr),
    SCMP_SYS(removexattr),
    SCMP_SYS(lremovexattr),
    SCMP_SYS(fremovexattr),
    452, // fchmodat2
    463, // setxattrat
    466, // removexattrat
    469, // file_setattr
};

// The filters: one on each of the checker's threads that start programs, from the first, which
// each program they start keeps (so that a run makes none of its own, which costs more than
// the run); a run's own, which refuses the calls the thread still needs for its runs'
// namespaces; the same, watched: with the calls that may write handed to the checker; and the
// compiler's, over the thread's.
enum class Filter { thread, run, watched_run, compiler };

// A watched run's calls that may write: to the checker, which lets each go on.
bool add_watched(scmp_filter_ctx filter)
{
    bool made = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(openat2), 0) == 0;
    for (int call : making) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_NOTIFY, call, 0) == 0;
    }
    for (unsigned long flag : writing_flags) {
#ifdef SYS_open
        made = made && seccomp_rule_add(filter, SCMP_ACT_NOTIFY, SCMP_SYS(open), 1,
                                        scmp_arg_cmp{1, SCMP_CMP_MASKED_EQ, flag, flag}) == 0;
#endif
        made = made && seccomp_rule_add(filter, SCMP_ACT_NOTIFY, SCMP_SYS(openat), 1,
                                        scmp_arg_cmp{2, SCMP_CMP_MASKED_EQ, flag, flag}) == 0;
    }
    return made;
}

// A program's own: no metadata changes, no making itself unreadable to the checker that
// watches its writes (the sanitizers' leak checker only ever makes its program readable), and no
// limits of another process's (of the same user, which the kernel allows: its pid namespace's
// init, which a CPU limit of 0 would end).
bool add_program_rules(scmp_filter_ctx filter)
{
    bool made = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(prctl), 2,
                                 scmp_arg_cmp{0, SCMP_CMP_EQ, PR_SET_DUMPABLE, 0},
                                 scmp_arg_cmp{1, SCMP_CMP_EQ, 0, 0}) == 0 &&
                seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(prlimit64), 1,
                                 scmp_arg_cmp{0, SCMP_CMP_NE, 0, 0}) == 0;
    for (int call : changing_metadata) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
    }
    return made;
}

// The calls that signal a process by its number (tkill's a thread's, tgkill's by its process).
constexpr int signalling[] = {SCMP_SYS(kill), SCMP_SYS(tkill), SCMP_SYS(tgkill)};

// Where neither Landlock's signal scope nor a pid namespace keeps a program's signals within its
// run: none to a process group or to every process (a number below 0), none by a pidfd (which
// may be a /proc folder's, of any process), and, where watched, each to a process by its number
// handed to the checker, which lets through those to the run's own (writes.h). Where a pid
// namespace does, its first process is outside the run: none to it.
bool add_signal_rules(scmp_filter_ctx filter, bool watched)
{
    constexpr scmp_datum_t sign = 0x80000000; // of the number's 32 bits, whatever is above
    bool scoped = layer_available(Layer::landlock_scope);
    bool own_pids = layer_available(Layer::pid_namespace);
    bool made = true;
    for (int call : signalling) {
        if (!scoped && !own_pids) {
            made =
                made &&
                seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 1,
                                 scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, sign, sign}) == 0 &&
                (!watched || seccomp_rule_add(filter, SCMP_ACT_NOTIFY, call, 1,
                                              scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, sign, 0}) == 0);
        } else if (!scoped) {
            made =
                made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 1,
                                         scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, 0xffffffff, 1}) == 0;
        }
    }
    return made &&
           (scoped || own_pids ||
            seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(pidfd_send_signal), 0) == 0);
}

// A run's own rules, over the thread's filter.
bool add_run_rules(scmp_filter_ctx filter, Filter kind)
{
    bool made = true;
    for (int call : namespace_calls) {
        made = made && (call == SCMP_SYS(setns) ||
                        seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0);
    }
    // A program's process enters its run's mount namespace after the filter, where a thread's
    // run server starts it; no other kind of namespace. Entering one takes CAP_SYS_ADMIN over
    // it, which a program, that may make no user namespace of its own, never has after its exec.
    made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(setns), 1,
                                    scmp_arg_cmp{1, SCMP_CMP_NE, CLONE_NEWNS, 0}) == 0;
    // The thread's filter lets its threads make socket pairs, for their run servers.
    made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(socketpair), 0) == 0;
    return made && add_program_rules(filter) &&
           add_signal_rules(filter, kind == Filter::watched_run) &&
           (kind == Filter::run || add_watched(filter));
}

// The rules, each refused with its errno; false when one could not be added.
bool add_rules(scmp_filter_ctx filter, Filter kind)
{
    if (kind == Filter::run || kind == Filter::watched_run) {
        return add_run_rules(filter, kind);
    }
    bool made = true;
    for (int call : namespace_calls) {
        made = made && (kind == Filter::thread ||
                        seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0);
    }
    for (int call : refused) {
        made = made && ((kind == Filter::thread && call == SCMP_SYS(socketpair)) ||
                        seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0);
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
                                        scmp_arg_cmp{0, SCMP_CMP_MASKED_EQ, flag, flag}) == 0;
    }
    for (unsigned long request : terminal_typing) {
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1,
                                        scmp_arg_cmp{1, SCMP_CMP_EQ, request, 0}) == 0;
    }
    if (kind == Filter::thread) {
        for (int call : shared_memory) {
            made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
        }
        constexpr unsigned long shared_anonymous = MAP_SHARED | MAP_ANONYMOUS;
        made = made && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOMEM), SCMP_SYS(mmap), 1,
                                        scmp_arg_cmp{3, SCMP_CMP_MASKED_EQ, shared_anonymous,
                                                     shared_anonymous}) == 0;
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
        compile(Filter::thread), compile(Filter::run), compile(Filter::watched_run),
        compile(Filter::compiler)};
    return filters[static_cast<int>(kind)];
}

// The filter as the kernel takes it, made once in the parent; null where it could not be made.
const sock_fprog *program_for(Filter kind)
{
    static const auto programs = [] {
        std::array<sock_fprog, 4> made{};
        for (Filter each : {Filter::thread, Filter::run, Filter::watched_run, Filter::compiler}) {
            const std::vector<sock_filter> &filter = filter_for(each);
            made[static_cast<std::size_t>(each)] = {
                static_cast<unsigned short>(filter.size()),
                const_cast<sock_filter *>(filter.data())}; // NOLINT: the kernel's type
        }
        return made;
    }();
    const sock_fprog &program = programs[static_cast<std::size_t>(kind)];
    return program.len > 0 ? &program : nullptr;
}

// Loads the filter: what the kernel returns (with a new listener, its descriptor), or -1 with
// errno set. System calls only.
long load(const void *filter, unsigned long flags)
{
    if (filter == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    // Without the speculation mitigation that a filter turns on by default, which slows the
    // program and guards nothing here.
    long loaded = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                          flags | SECCOMP_FILTER_FLAG_SPEC_ALLOW, filter);
    return loaded >= 0 ? loaded : syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, filter);
}

int install(const void *filter)
{
    return load(filter, 0) >= 0 ? 0 : errno;
}

// In a helper: a filter that lets every call through, with a listener of its own. 0, or the
// errno: a kernel before 5.0 knows no such flag, and a filter with a listener above the checker's
// (as some container managers set) takes no other.
int try_listener(void * /*nothing*/)
{
    sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    sock_fprog program{1, &allow};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return errno;
    }
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER,
                   &program) >= 0
               ? 0
               : errno;
}

// The pair on which a run's child sends its listener back to its thread: only where Landlock is
// there to refuse what is watched.
class Channel {
  public:
    Channel() = default;
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;
    Channel(Channel &&) = delete;
    Channel &operator=(Channel &&) = delete;
    ~Channel() = default;
    void open()
    {
        int pair[2];
        if (signals_watched() && socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair) == 0) {
            child_.reset(pair[0]);
            parent_.reset(pair[1]);
        }
    }
    int child() const { return child_.get(); }
    int parent() const { return parent_.get(); }

  private:
    Fd child_;
    Fd parent_;
};

thread_local Channel channel;

// A program's filter, watched where the thread has a channel: its listener goes to the thread
// and is closed here, before exec. A watched filter without its listener would fail each call
// it hands on, so one that cannot be sent is the run's failure. Where no listener may be had
// after all, the filter without one, unless the watch holds signals. System calls only.
int enter_watched(const SeccompStep &step)
{
    long listener = load(step.filter, SECCOMP_FILTER_FLAG_NEW_LISTENER);
    if (listener < 0) {
        return step.unwatched != nullptr ? install(step.unwatched) : errno;
    }
    auto own = static_cast<int>(listener);
    bool sent = send_descriptors(step.channel, &own, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    int error = errno;
    return close(own) == 0 && sent ? 0 : sent ? errno : error;
}

// A program's filter without a listener, for where none may be had after all: none where the
// watch holds signals, which must not go unwatched (a pid namespace or Landlock's scope holds
// them elsewhere, and the watch only looks at writes).
const sock_fprog *unwatched_filter()
{
    bool holds_signals =
        !layer_available(Layer::landlock_scope) && !layer_available(Layer::pid_namespace);
    return holds_signals ? nullptr : program_for(Filter::run);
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
    thread_local const int error = [] {
        channel.open();
        return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 ? install(program_for(Filter::thread))
                                                           : errno;
    }();
    return error;
}

int seccomp_enter(const SeccompStep &step)
{
    return step.channel >= 0 ? enter_watched(step) : install(step.filter);
}

ServedFilters seccomp_served()
{
    if (!layer_available(Layer::seccomp)) {
        return {};
    }
    if (!signals_watched()) {
        return {program_for(Filter::thread), program_for(Filter::run), nullptr, false};
    }
    return {program_for(Filter::thread), program_for(Filter::watched_run), unwatched_filter(),
            true};
}

long seccomp_load(const void *filter, bool listened)
{
    return load(filter, listened ? SECCOMP_FILTER_FLAG_NEW_LISTENER : 0);
}

SeccompStep seccomp_step(Confinement confinement)
{
    if (confinement != Confinement::program) {
        return {program_for(Filter::compiler), nullptr, -1};
    }
    if (channel.child() < 0) {
        return {program_for(Filter::run), nullptr, -1};
    }
    return {program_for(Filter::watched_run), unwatched_filter(), channel.child()};
}

bool signals_watched()
{
    static const bool given = layer_available(Layer::landlock) &&
                              !filter_for(Filter::watched_run).empty() &&
                              run_helper(try_listener, nullptr, Shares::nothing) == 0;
    return given;
}

int take_write_listener()
{
    int listener = -1;
    return channel.parent() >= 0 && receive_descriptors(channel.parent(), &listener, 1) == 0
               ? listener
               : -1;
}

#else

bool seccomp_available()
{
    return false;
}

bool signals_watched()
{
    return false;
}

int seccomp_enter_thread()
{
    return ENOSYS;
}

int seccomp_enter(const SeccompStep & /*step*/)
{
    return ENOSYS;
}

SeccompStep seccomp_step(Confinement /*confinement*/)
{
    return {};
}

ServedFilters seccomp_served()
{
    return {};
}

long seccomp_load(const void * /*filter*/, bool /*listened*/)
{
    errno = ENOSYS;
    return -1;
}

int take_write_listener()
{
    return -1;
}

#endif

} // namespace check
