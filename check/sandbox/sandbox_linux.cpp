// The sandbox on Linux. The parent makes everything beforehand: a Landlock ruleset for each run,
// a user, network and IPC namespace and a pid namespace below an init of the checker's for each
// of its threads (made once, entered by each run), a mount namespace for each thread and what
// its runs must see (mounts.cpp), and a seccomp filter (made once). The child, between vfork and
// exec, then only enters them: the unprivileged user where the checker is root, the namespaces;
// then, in the pid namespace, the program's process: no new privileges, Landlock, seccomp, in
// that order.
#include "sandbox/sandbox_parts.h"

#include "system/helper_linux.h"
#include "system/platform.h"
#include "system/process_posix.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace check {

namespace {

// The unprivileged user a root checker's children become.
constexpr uid_t other_user = 65534;

// How many processes (threads included) one run may have at once, its init not counted.
constexpr unsigned long program_processes = 16;
constexpr unsigned long compiler_processes = 256; // a linker may start a thread per core

// What a program's folder may hold, in memory: the lesson's programs write nothing there.
constexpr std::uint64_t own_folder_bytes = std::uint64_t{64} << 20;
constexpr unsigned own_folder_files = 4096;

// The most pids a thread's pid namespace may hold, where the kernel bounds each namespace's own.
constexpr int most_pids = 1024;
constexpr const char *most_pids_text = "1024";

bool is_root()
{
    return geteuid() == 0;
}

// Namespaces: made once a thread, by a child that sends them back and ends.

constexpr int namespace_kinds = 3;
constexpr const char *namespace_files[namespace_kinds] = {"/proc/self/ns/user", "/proc/self/ns/net",
                                                          "/proc/self/ns/ipc"};
constexpr int namespace_flags[namespace_kinds] = {CLONE_NEWUSER, CLONE_NEWNET, CLONE_NEWIPC};

bool write_file(const char *path, const char *text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    auto length = static_cast<ssize_t>(std::strlen(text));
    bool written = write(fd, text, static_cast<std::size_t>(length)) == length;
    close(fd);
    return written;
}

struct Maps {
    int channel;
    char uid[64];
    char gid[64];
};

// In the helper: new namespaces, its own user mapped to itself, and their descriptors sent
// back through `channel`. Returns 0, or the errno of what failed.
int make_namespaces(void *asked)
{
    const Maps &maps = *static_cast<const Maps *>(asked);
    int channel = maps.channel;
    int error = become_other_user();
    // Its /proc files are its own again (a change of user, and the checker, made them root's),
    // so that it may write its maps.
    if (error == 0 && prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0) {
        error = errno;
    }
    if (error == 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWIPC) != 0) {
        error = errno;
    }
    if (error == 0 && (!write_file("/proc/self/setgroups", "deny") ||
                       !write_file("/proc/self/uid_map", maps.uid) ||
                       !write_file("/proc/self/gid_map", maps.gid))) {
        error = errno;
    }
    int fds[namespace_kinds];
    for (int i = 0; i < namespace_kinds && error == 0; ++i) {
        fds[i] = open(namespace_files[i], O_RDONLY | O_CLOEXEC);
        error = fds[i] < 0 ? errno : 0;
    }
    if (error == 0) {
        error = send_descriptors(channel, fds, namespace_kinds, 0) ? 0 : errno;
    }
    return error;
}

// The namespaces' descriptors, received from the child that made them.
int receive_namespaces(int channel, int (&fds)[namespace_kinds])
{
    return receive_descriptors(channel, fds, namespace_kinds);
}

// A user, network and IPC namespace that the runs of one thread enter in turn: making them
// for each run would cost more than the run (a network namespace most), and the runs of one
// thread never overlap, each ending all it started.
class Namespaces {
  public:
    Namespaces() : error_(make()) {}
    Namespaces(const Namespaces &) = delete;
    Namespaces &operator=(const Namespaces &) = delete;
    Namespaces(Namespaces &&) = delete;
    Namespaces &operator=(Namespaces &&) = delete;
    ~Namespaces() = default;
    int error() const { return error_; }
    const Fd *fds() const { return fds_; }

  private:
    int make()
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair) != 0) {
            return errno;
        }
        Fd reader(pair[0]);
        Fd writer(pair[1]);
        uid_t uid = is_root() ? other_user : getuid();
        gid_t gid = is_root() ? other_user : getgid();
        Maps maps{writer.get(), {}, {}};
        std::snprintf(maps.uid, sizeof maps.uid, "%u %u 1", uid, uid);
        std::snprintf(maps.gid, sizeof maps.gid, "%u %u 1", gid, gid);
        // Sharing no memory: the helper makes itself dumpable to write its maps, which in shared
        // memory would make the checker so too.
        if (int error = run_helper(make_namespaces, &maps, Shares::nothing); error != 0) {
            return error;
        }
        int fds[namespace_kinds] = {-1, -1, -1};
        int error = receive_namespaces(reader.get(), fds);
        for (int i = 0; i < namespace_kinds; ++i) {
            fds_[i].reset(fds[i]);
        }
        return error;
    }

    Fd fds_[namespace_kinds];
    int error_ = 0;
};

thread_local std::unique_ptr<Namespaces> thread_namespaces;

const Namespaces &namespaces()
{
    if (!thread_namespaces) {
        thread_namespaces = std::make_unique<Namespaces>();
    }
    return *thread_namespaces;
}

int enter_namespaces(const Fd *fds, int mounts, unsigned long processes)
{
    for (int i = 0; i < namespace_kinds; ++i) {
        if (setns(fds[i].get(), namespace_flags[i]) != 0) {
            return errno;
        }
    }
    if (mounts >= 0 && setns(mounts, CLONE_NEWNS) != 0) {
        return errno;
    }
    // Counted in this user namespace, the run's processes only.
    rlimit most{processes, processes};
    return setrlimit(RLIMIT_NPROC, &most) == 0 ? 0 : errno;
}

// What a run must see of the places its mount namespace covers: its folder, and its command's
// files and folders (a file by its folder, under its own name and once links are followed), and
// a compiler's installation.
std::vector<std::string> to_show(Confinement confinement, const std::string &folder,
                                 const std::vector<std::string> &command)
{
    std::vector<std::string> paths{folder};
    for (const std::string &word : command) {
        char real[PATH_MAX];
        const char *names[] = {word.c_str(), realpath(word.c_str(), real)};
        for (const char *path : names) {
            struct stat status {};
            if (path != nullptr && path[0] == '/' && stat(path, &status) == 0) {
                std::string own = path;
                paths.push_back(S_ISDIR(status.st_mode) ? own : own.substr(0, own.rfind('/')));
            }
        }
    }
    if (confinement == Confinement::compiler && !command.empty()) {
        paths.push_back(installation(command.front()));
    }
    std::vector<std::string> shown;
    for (const std::string &path : paths) {
        if (!path.empty() && hides(path) &&
            std::find(shown.begin(), shown.end(), path) == shown.end()) {
            shown.push_back(path);
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The thread's mount namespace, kept for its next runs that show the same paths.
class KeptMounts {
  public:
    KeptMounts() = default;
    KeptMounts(const KeptMounts &) = delete;
    KeptMounts &operator=(const KeptMounts &) = delete;
    KeptMounts(KeptMounts &&) = delete;
    KeptMounts &operator=(KeptMounts &&) = delete;
    ~KeptMounts() { forget(); }

    // Its descriptor for such a run, or -1 with errno set.
    // `pids`: the pid namespace whose /proc it shows, or -1 for the machine's.
    int get(int user, int pids, Confinement confinement, const std::string &folder,
            const std::vector<std::string> &command)
    {
        std::vector<std::string> asked{confinement == Confinement::compiler ? "c" : "p", folder};
        asked.insert(asked.end(), command.begin(), command.end());
        if (made_.ns.get() >= 0 && asked == asked_) { // the same run again: nothing to look at
            return made_.ns.get();
        }
        std::vector<std::string> shown = to_show(confinement, folder, command);
        // A program's folder is one in memory, bounded in size and files, which only the
        // namespace holds: what a run writes there takes nothing of the machine's disk.
        OwnFolder own;
        if (confinement == Confinement::program) {
            uid_t owner = is_root() ? other_user : getuid();
            own = {folder, own_folder_bytes, own_folder_files, owner,
                   is_root() ? other_user : getgid()};
        }
        if (made_.ns.get() < 0 || shown != shown_ || own.path != own_) {
            MountsMade made = mount_namespace(user, shown, own, pids);
            if (made.ns.get() < 0) {
                return -1;
            }
            keep(std::move(shown), own.path, std::move(made));
        }
        asked_ = std::move(asked);
        return made_.ns.get();
    }

    // The program's folder it holds in memory, or -1.
    int own_root() const { return made_.own_root.get(); }
    // Its own /proc, or -1.
    int proc_root() const { return made_.proc_root.get(); }

    // Forgets the namespace, whose folder a run changed: the next run gets another.
    void forget() { keep({}, "", {}); }

  private:
    void keep(std::vector<std::string> shown, std::string own, MountsMade made)
    {
        made_ = std::move(made);
        shown_ = std::move(shown);
        own_ = std::move(own);
        asked_.clear();
    }

    std::vector<std::string> asked_;
    std::vector<std::string> shown_;
    std::string own_;
    MountsMade made_;
};

thread_local KeptMounts kept_mounts;

// The checker's command line, which an init blanks in its own copy of the checker's memory: a run
// may read its init's /proc/1/cmdline.
char *command_line = nullptr;
std::size_t command_line_size = 0;

// A pid namespace for the runs of one thread, below an init of the checker's (pid 1 there),
// which takes what the runs' processes leave behind and, on the thread's word, ends every
// process of the namespace but itself and answers once none is left. Made once a thread, as its
// other namespaces are: a pid namespace for each run would cost more than the rest of the
// sandbox together (the kernel mounts a /proc of its own for each). The init ends with its
// thread, and the kernel then ends whatever the namespace still holds.
class ThreadPids {
  public:
    explicit ThreadPids(const Namespaces &made, bool bound) : error_(make(made, bound)) {}
    ThreadPids(const ThreadPids &) = delete;
    ThreadPids &operator=(const ThreadPids &) = delete;
    ThreadPids(ThreadPids &&) = delete;
    ThreadPids &operator=(ThreadPids &&) = delete;
    ~ThreadPids()
    {
        namespace_.reset();
        requests_.reset();
        answers_.reset();
        siginfo_t info{};
        if (init_ <= 0 ||
            waitid(P_PID, static_cast<id_t>(init_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            return; // not a child of this thread's: its number may be another process's now
        }
        // An init ends once every process of its namespace is reaped, those too that are this
        // thread's children (a run's program, what it made with CLONE_PARENT): whatever of this
        // thread ends first, until the init has. No run of the thread's is going on.
        kill(init_, SIGKILL);
        for (;;) {
            pid_t reaped = waitpid(-1, nullptr, __WNOTHREAD);
            if (reaped == init_ || (reaped < 0 && errno != EINTR)) {
                break;
            }
        }
    }

    int error() const { return error_; }
    int fd() const { return namespace_.get(); }
    pid_t init() const { return init_; }

    bool bounded() const { return bounded_; }

    // Ends every process of the namespace but its init, and waits until none is left; false
    // where the init has gone (and the kernel ends them all with it), which makes it broken.
    bool clear()
    {
        char asked = 0;
        char answer = 0;
        broken_ = broken_ || write(requests_.get(), &asked, 1) != 1 ||
                  read(answers_.get(), &answer, 1) != 1;
        return !broken_;
    }

    // Whether its init has gone, or is going, without reaping it (a namespace whose init has
    // gone takes no process): the thread's next run needs another.
    bool broken() const
    {
        siginfo_t info{};
        return broken_ ||
               waitid(P_PID, static_cast<id_t>(init_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
               info.si_pid != 0;
    }

  private:
    int make(const Namespaces &made, bool bound)
    {
        if (made.error() != 0) {
            return made.error();
        }
        int requests[2];
        int answers[2];
        if (pipe2(requests, O_CLOEXEC) != 0) {
            return errno;
        }
        requests_.reset(requests[1]);
        Fd init_requests(requests[0]);
        if (pipe2(answers, O_CLOEXEC) != 0) {
            return errno;
        }
        answers_.reset(answers[0]);
        Fd init_answers(answers[1]);
        // Sharing the checker's descriptors, so that the namespace's descriptor it opens is the
        // checker's too.
        PidHelper helper{made.fds()[0].get(), init_requests.get(), init_answers.get(), bound};
        if (int error = run_helper(make_pid_namespace, &helper, Shares::descriptors); error != 0) {
            return error;
        }
        int said[3] = {ECHILD, -1, -1}; // its errno, the namespace's descriptor, the init's pid
        if (read(answers_.get(), said, sizeof said) != static_cast<ssize_t>(sizeof said)) {
            return ECHILD;
        }
        namespace_.reset(said[1]);
        init_ = said[2];
        if (said[0] != 0) {
            return said[0];
        }
        // The init's first answer: whether it bounded its namespace's pids.
        char asked = 0;
        char answer = 0;
        if (write(requests_.get(), &asked, 1) != 1 || read(answers_.get(), &answer, 1) != 1) {
            return ECHILD;
        }
        bounded_ = answer == 1;
        return 0;
    }

    struct PidHelper {
        int user;
        int requests;
        int answers;
        bool bound;
    };

    // In the helper: the thread's user namespace, a pid namespace owned by it, and its init, a
    // child of the thread's. Sends back its errno, the namespace's descriptor and the init's pid.
    static int make_pid_namespace(void *asked)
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
        int entered =
            failed == 0 ? open("/proc/self/ns/pid_for_children", O_RDONLY | O_CLOEXEC) : -1;
        if (failed == 0 && entered < 0) {
            failed = errno;
        }
        int said[3] = {failed, entered, first};
        ssize_t ignored = write(answers, said, sizeof said);
        (void)ignored;
        return 0;
    }

    // The init, pid 1 of the namespace, in a copy of the checker's memory: it keeps only its
    // two pipes' ends and, ignoring SIGCHLD, has what comes back to it reaped at once. Every
    // signal stays blocked. On each byte asked, it ends every other process of the namespace,
    // waits until none is left, and answers; the first answer says whether it bounded the
    // namespace's pids. It ends when the thread closes its end, or with the thread.
    [[noreturn]] static void run_init(int requests, int answers, bool bound)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
        if (command_line != nullptr) {
            std::memset(command_line, 0, command_line_size);
        }
        if (dup2(requests, 0) < 0 || dup2(answers, 1) < 0) {
            _exit(1);
        }
        syscall(SYS_close_range, 2U, ~0U, 0U);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN; // NOLINT(cppcoreguidelines-pro-type-union-access): the C type
        sigaction(SIGCHLD, &ignore, nullptr);
        char set = bound && write_file("/proc/sys/kernel/pid_max", most_pids_text) ? 1 : 0;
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

    Fd namespace_;
    pid_t init_ = -1;
    Fd requests_; // the thread's ends
    Fd answers_;
    bool bounded_ = false;
    bool broken_ = false;
    int error_ = 0;
};

thread_local std::unique_ptr<ThreadPids> thread_pids;

// Whether a run may have a pid namespace of its thread's, and then whether its pids are
// bounded: one made and ended, as a thread's is.
struct PidProbe {
    bool given = false;
    bool bounded = false;
};

const PidProbe &pids_probed()
{
    static const PidProbe probe = [] {
        Namespaces made;
        ThreadPids pids(made, true);
        return PidProbe{pids.error() == 0, pids.error() == 0 && pids.bounded()};
    }();
    return probe;
}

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

// In the child of vfork, inside the run's other namespaces: the thread's pid namespace for the
// children it makes, and the program's process there, which runs `program` until its exec. It
// is a child of this child's parent, and its pid goes to `started`, with the init's; its exec
// (or end) clears their third, as a futex, for the parent to wait on, so that this child need
// not.
int start_in_pid_namespace(void (*program)(const void *), const void *argument,
                           volatile int *started, RunStack &stack, const ThreadPids &pids)
{
    if (setns(pids.fd(), CLONE_NEWPID) != 0) {
        return errno;
    }
    started[1] = pids.init();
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

// Whether a mount namespace, with that pid namespace's /proc or the machine's, may be made.
bool mounts_given(int user, int pids)
{
    return mount_namespace(user, {}, {}, pids).ns.get() >= 0;
}

bool mounts_available()
{
    static const bool given = [] {
        Namespaces made;
        return made.error() == 0 && mounts_given(made.fds()[0].get(), -1);
    }();
    return given;
}

// Whether a run's mount namespace may show its pid namespace's /proc: not where the machine's
// is partly covered (in a container), which the kernel then refuses to show whole.
bool own_proc_available()
{
    static const bool given = [] {
        if (!mounts_available() || !layer_available(Layer::pid_namespace)) {
            return false;
        }
        Namespaces made;
        ThreadPids pids(made, false);
        return pids.error() == 0 && mounts_given(made.fds()[0].get(), pids.fd());
    }();
    return given;
}

} // namespace

// Raw system calls, since glibc's own would signal every thread of the parent that the vfork
// child shares memory with.
int become_other_user()
{
    if (!is_root()) {
        return 0;
    }
    if (syscall(SYS_setgroups, 0, nullptr) != 0 ||
        syscall(SYS_setresgid, other_user, other_user, other_user) != 0 ||
        syscall(SYS_setresuid, other_user, other_user, other_user) != 0) {
        return errno;
    }
    return 0;
}

void protect_checker(int argc, char **argv)
{
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (argc > 0) { // the strings the kernel shows as /proc/PID/cmdline, one after the other
        command_line = argv[0];
        command_line_size =
            static_cast<std::size_t>(argv[argc - 1] - argv[0]) + std::strlen(argv[argc - 1]) + 1;
    }
}

bool runs_as_other_user()
{
    return is_root() && sandbox_mode() != SandboxMode::off;
}

void give_to_other_user(int fd)
{
    // Where it cannot, the program keeps its streams, as the descriptors it was given.
    if (fd >= 0 && runs_as_other_user() && fchown(fd, other_user, other_user) != 0) {
        return;
    }
}

namespace {

// Whether the other user may pass through each folder of the path, and read and run the file.
bool other_user_reaches(const std::string &path)
{
    auto may = [](const struct stat &status, mode_t own, mode_t group, mode_t other) {
        return (status.st_mode & other) == other ||
               (status.st_uid == other_user && (status.st_mode & own) == own) ||
               (status.st_gid == other_user && (status.st_mode & group) == group);
    };
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        struct stat status {};
        bool file = end == std::string::npos;
        if (stat(path.substr(0, end).c_str(), &status) != 0) {
            return false;
        }
        bool passes = file ? may(status, S_IRUSR | S_IXUSR, S_IRGRP | S_IXGRP, S_IROTH | S_IXOTH)
                           : may(status, S_IXUSR, S_IXGRP, S_IXOTH);
        if (!passes || file) {
            return passes;
        }
    }
}

// In the vfork child: the copy, and its errno as the exit status.
[[noreturn]] void copy_and_exit(const char *from, const char *to)
{
    int in = open(from, O_RDONLY | O_CLOEXEC);
    unlink(to);
    int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    ssize_t sent = 1;
    while (in >= 0 && out >= 0 && sent > 0) {
        sent = sendfile(out, in, nullptr, 1 << 20);
    }
    _exit(in >= 0 && out >= 0 && sent == 0 && fchmod(out, 0755) == 0 && close(out) == 0 ? 0
                                                                                        : errno);
}

// In a child, so that no other run's child inherits the copy open for writing, which would
// make its exec fail as busy.
int copy_file(const char *from, const char *to)
{
    pid_t pid = vfork(); // NOLINT(clang-analyzer-security.insecureAPI.vfork): as the runner
    if (pid == 0) {
        copy_and_exit(from, to); // NOLINT: system calls only
    }
    int status = 0;
    if (pid > 0) {
        wait_for(pid, &status);
    }
    return pid < 0 ? errno : WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
}

// The programs a root checker's thread has looked at: where the other user reaches each, itself
// (an empty copy) or a copy, made once in a folder of root's that the other user may read but
// not change. A file is known by its path, and by its inode, size and time, so that a program
// built again is copied again.
struct Copies {
    struct Copy {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec changed {};
        std::string path;
    };
    TempFolder folder;
    std::map<std::string, Copy> made;
    unsigned copied = 0; // each copy's name starts with its number
};

thread_local std::unique_ptr<Copies> copies;

bool same(const Copies::Copy &copy, const struct stat &status)
{
    return copy.device == status.st_dev && copy.inode == status.st_ino &&
           copy.size == status.st_size && copy.changed.tv_sec == status.st_mtim.tv_sec &&
           copy.changed.tv_nsec == status.st_mtim.tv_nsec;
}

// The file as the other user reaches it: itself, or a copy; empty, with errno set, when no
// copy could be made.
std::string reachable(const std::string &path)
{
    struct stat status {};
    if (!is_root() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return path;
    }
    if (!copies) {
        copies = std::make_unique<Copies>();
    }
    auto known = copies->made.find(path);
    if (known != copies->made.end() && same(known->second, status)) {
        return known->second.path.empty() ? path : known->second.path;
    }
    Copies::Copy copy{status.st_dev, status.st_ino, status.st_size, status.st_mtim, ""};
    if (!other_user_reaches(path)) {
        const std::string &folder = copies->folder.path();
        if (folder.empty() || chmod(folder.c_str(), 0755) != 0) {
            errno = folder.empty() ? copies->folder.error() : errno;
            return "";
        }
        copy.path = folder + "/" + std::to_string(copies->copied++) + "-" +
                    path.substr(path.rfind('/') + 1);
        errno = copy_file(path.c_str(), copy.path.c_str());
        if (errno != 0) {
            return "";
        }
    }
    copies->made[path] = copy;
    return copy.path.empty() ? path : copy.path;
}

bool namespaces_available()
{
    static const bool given = Namespaces().error() == 0;
    return given;
}

} // namespace

Confined::Confined(Confinement confinement, const std::string &folder,
                   std::vector<std::string> command)
    : confinement_(sandbox_mode() == SandboxMode::off ? Confinement::none : confinement),
      command_(std::move(command))
{
    if (confinement_ == Confinement::none) {
        return;
    }
    for (std::string &word : command_) {
        if (!word.empty() && word[0] == '/' && (word = reachable(word)).empty()) {
            error_ = errno != 0 ? errno : EACCES;
            return;
        }
    }
    // Its folder must be its own user's, to write in it (which it stays, from run to run).
    struct stat owner {};
    bool owned = !is_root() || (stat(folder.c_str(), &owner) == 0 && owner.st_uid == other_user &&
                                owner.st_gid == other_user);
    if (!owned && chown(folder.c_str(), other_user, other_user) != 0) {
        error_ = errno;
        return;
    }
    if (layer_available(Layer::landlock)) {
        ruleset_ = landlock_ruleset(confinement_, folder, command_);
        error_ = ruleset_ < 0 ? errno : 0;
    }
    seccomp_ = layer_available(Layer::seccomp);
    if (error_ == 0 && layer_available(Layer::namespaces)) {
        error_ = take_namespaces(folder);
    }
    // The folder in memory that stands in place of a program's, a mount over it, which hides
    // the folder's own rule.
    if (error_ == 0 && ruleset_ >= 0 && confinement_ == Confinement::program &&
        own_run_folder() >= 0) {
        error_ = landlock_allow_folder(ruleset_, own_run_folder(), true);
    }
    // And the run's own /proc, over the machine's, to read as the machine's.
    if (error_ == 0 && ruleset_ >= 0 && kept_mounts.proc_root() >= 0) {
        error_ = landlock_allow_folder(ruleset_, kept_mounts.proc_root(), false);
    }
    // The thread's own filter, once its namespaces are made, which need calls it refuses.
    if (error_ == 0 && seccomp_) {
        error_ = seccomp_enter_thread();
    }
}

Confined::~Confined() = default; // the thread keeps its ruleset and namespaces for the next run

int Confined::take_namespaces(const std::string &folder)
{
    if (namespaces().error() != 0) {
        return namespaces().error();
    }
    namespaces_ = namespaces().fds();
    processes_ = confinement_ == Confinement::program ? program_processes : compiler_processes;
    own_pids_ = layer_available(Layer::pid_namespace);
    if (own_pids_ && thread_pids && thread_pids->broken()) {
        thread_pids.reset(); // its init has gone, or was ended from outside: another, for this run
    }
    if (own_pids_ && !thread_pids) {
        kept_mounts.forget(); // its /proc is the last namespace's
        thread_pids = std::make_unique<ThreadPids>(namespaces(), pid_bound() > 0);
        if (thread_pids->error() != 0) {
            int error = thread_pids->error();
            thread_pids.reset();
            return error;
        }
    }
    if (own_pids_ && !run_stack) {
        run_stack = std::make_unique<RunStack>();
    }
    if (layer_available(Layer::mount_namespace)) {
        int pids = own_pids_ && own_proc_available() ? thread_pids->fd() : -1;
        mounts_ = kept_mounts.get(namespaces_[0].get(), pids, confinement_, folder, command_);
        if (mounts_ < 0) {
            return errno;
        }
    }
    return 0;
}

int Confined::start(void (*program)(const void *), const void *argument,
                    volatile int *started) const
{
    int error = confinement_ == Confinement::none ? 0 : become_other_user();
    if (error == 0 && processes_ > 0) {
        // Its init counts too.
        error = enter_namespaces(namespaces_, mounts_, processes_ + (own_pids_ ? 1 : 0));
    }
    if (error == 0 && own_pids_) {
        return start_in_pid_namespace(program, argument, started, *run_stack, *thread_pids);
    }
    if (error == 0) {
        program(argument);
    }
    return error;
}

int Confined::enter() const
{
    if (confinement_ == Confinement::none) {
        return 0;
    }
    int error = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 ? 0 : errno;
    if (error == 0 && ruleset_ >= 0) {
        error = landlock_enter(ruleset_);
    }
    if (error == 0 && seccomp_) {
        error = seccomp_enter(confinement_);
    }
    return error;
}

int own_run_folder()
{
    return kept_mounts.own_root();
}

void renew_own_run_folder()
{
    kept_mounts.forget();
}

void end_left_in_pid_namespace()
{
    // Where its init has gone, the run's program may not be reaped yet, which the init's end
    // waits for: the thread's next run makes another.
    if (thread_pids) {
        thread_pids->clear();
    }
}

bool own_proc()
{
    return own_proc_available();
}

int pid_bound()
{
    return layer_available(Layer::pid_namespace) && pids_probed().bounded ? most_pids : 0;
}

bool layer_available(Layer layer)
{
    switch (layer) {
    case Layer::landlock:
        return landlock_abi() >= 1;
    case Layer::landlock_network:
        return landlock_abi() >= 4;
    case Layer::landlock_scope:
        return landlock_abi() >= 6;
    case Layer::namespaces:
        return namespaces_available();
    case Layer::pid_namespace:
        return namespaces_available() && pids_probed().given;
    case Layer::mount_namespace:
        return namespaces_available() && mounts_available();
    case Layer::seccomp:
        return seccomp_available();
    case Layer::appcontainer: // Windows'
    case Layer::count_:
        break;
    }
    return false;
}

} // namespace check
