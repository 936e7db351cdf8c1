// The runner on POSIX systems: vfork and exec, a session of its own for each run, rlimits, and
// on Linux the checker as the subreaper of every process a run leaves behind.
#include "run/child_posix.h"
#include "run/processes.h"
#include "run/run.h"
#include "sandbox/meter.h"
#include "sandbox/writes.h"
#include "system/fd.h"
#include "system/interrupt.h"
#include "system/path_search.h"
#include "system/platform.h"
#include "system/process_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/futex.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

extern char **environ; // NOLINT(readability-redundant-declaration): not every unistd.h has it

namespace check {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The child closes every descriptor but its three, so another run's child inherits none of
// these; close-on-exec keeps them from the checker's other tools.
bool open_pipe(Fd &read_end, Fd &write_end)
{
    int fds[2];
#ifdef __linux__
    bool made = pipe2(fds, O_CLOEXEC) == 0;
#else
    bool made = pipe(fds) == 0; // and pipe2 is not everywhere: macOS lacks it
#endif
    if (!made) {
        return false;
    }
    read_end.reset(fds[0]);
    write_end.reset(fds[1]);
#ifdef __linux__
    return true;
#else
    return fcntl(fds[0], F_SETFD, FD_CLOEXEC) == 0 && fcntl(fds[1], F_SETFD, FD_CLOEXEC) == 0;
#endif
}

// A pseudo-terminal that nobody types on.
bool open_terminal(Fd &master, Fd &slave)
{
    master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    if (master.get() < 0 || fcntl(master.get(), F_SETFD, FD_CLOEXEC) != 0 ||
        grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) {
        return false;
    }
    char name[128];
#ifdef __linux__
    if (ptsname_r(master.get(), name, sizeof name) != 0) {
        return false;
    }
#else
    static std::mutex ptsname_lock; // its buffer is shared
    {
        std::lock_guard<std::mutex> hold(ptsname_lock);
        const char *shared = ptsname(master.get());
        if (shared == nullptr) {
            return false;
        }
        std::snprintf(name, sizeof name, "%s", shared);
    }
#endif
    slave.reset(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    return slave.get() >= 0;
}

// The child runs in another folder and with no PATH of its own, so its command is found here.
std::string find_command(const std::string &name)
{
    if (name.find('/') != std::string::npos) {
        std::error_code error; // the child starts in another folder
        std::filesystem::path full = std::filesystem::absolute(name, error);
        return error ? name : full.string();
    }
    const char *path = std::getenv("PATH");
    for (const std::string &candidate :
         path_candidates(path != nullptr ? path : "/usr/bin:/bin", ':', name)) {
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return name;
}

std::vector<char *> pointers(std::vector<std::string> &words)
{
    std::vector<char *> list(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), list.begin(),
                   [](std::string &word) { return word.data(); });
    return list;
}

// The environment: none for a learner's program, the checker's own for a trusted tool, and
// then the variables the launch sets in place of the same names.
std::vector<std::string> environment(const Launch &launch)
{
    std::vector<std::string> variables;
    for (char **variable = environ; launch.inherit_environment && *variable != nullptr;
         ++variable) {
        std::string_view name(*variable, std::strcspn(*variable, "="));
        bool replaced = std::any_of(
            launch.variables.begin(), launch.variables.end(), [&](const std::string &own) {
                return own.compare(0, name.size() + 1, std::string(name) + "=") == 0;
            });
        if (!replaced) {
            variables.emplace_back(*variable);
        }
    }
    variables.insert(variables.end(), launch.variables.begin(), launch.variables.end());
    return variables;
}

std::vector<std::pair<int, rlimit>> limits_for(const Limits &limits)
{
    rlim_t cpu = cpu_seconds(limits);
    std::vector<std::pair<int, rlimit>> list = {
        {RLIMIT_CPU, {cpu, cpu + 1}}, // SIGXCPU, then SIGKILL for one that ignores it
        {RLIMIT_FSIZE, {limits.file_bytes, limits.file_bytes}},
        {RLIMIT_CORE, {0, 0}},
    };
    if (limits.memory_bytes > 0 && !limits.resident_only) {
#ifdef __linux__
        // Linux counts a process's private writable memory here, mmap included: the heap, not
        // the libraries it maps or the address space it only reserves.
        list.push_back({RLIMIT_DATA, {limits.memory_bytes, limits.memory_bytes}});
#else
        list.push_back({RLIMIT_AS, {limits.memory_bytes, limits.memory_bytes}});
#endif
    }
    if (limits.descriptors > 0) {
        list.push_back({RLIMIT_NOFILE, {limits.descriptors, limits.descriptors}});
    }
    return list;
}

// The signals a child must set back to their default: those the checker ignores, which exec
// would keep ignored, and those it handles, whose handler must never run in a vfork child. The
// checker sets them all before its first run.
const std::vector<int> &signals_to_reset()
{
    static const std::vector<int> list = [] {
        std::vector<int> found;
        for (int sig = 1; sig < NSIG; ++sig) {
            struct sigaction action {};
            if (sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_DFL) {
                found.push_back(sig);
            }
        }
        return found;
    }();
    return list;
}

// The thread's run server starts it where there is one. Else vfork, not fork: it copies nothing,
// and a forked child of a dynamically linked glibc program hangs under qemu-user, where the arm64
// build is tested. Every signal is blocked across it, so that no handler of the checker's runs in
// the child. The program's pid, and what else is known of it in `started`; the child that made
// them has ended then, and is reaped here.
pid_t spawn(const Setup &setup, Started &started)
{
    if (setup.confined->served()) {
        pid_t pid = setup.confined->start_served({setup.path, setup.argv, setup.envp, setup.folder,
                                                  setup.in, setup.out, setup.err, setup.report,
                                                  setup.limits, setup.most_descriptors, -1},
                                                 started);
        if (pid > 0 || errno != E2BIG) {
            return pid;
        }
        started = {}; // more words than a request holds: started here, as without a server
    }
    pid_t pid = -1;
    int error = 0;
    {
        SignalsBlocked blocked;
        std::shared_lock<std::shared_mutex> starting(start_lock()); // until the child's exec
        pid = vfork(); // NOLINT(clang-analyzer-security.insecureAPI.vfork): see above
        if (pid == 0) {
            start_child(setup); // NOLINT: system calls only
        }
        error = errno;
        started.init = setup.started[1];
        if (pid > 0 && setup.started[0] > 0) {
#ifdef __linux__
            // The program's process shares this memory until its exec, which clears this.
            while (setup.started[2] != 0) {
                syscall(SYS_futex, &setup.started[2], FUTEX_WAIT, 1, nullptr, nullptr, 0);
            }
#endif
            wait_for(pid, nullptr);
            pid = setup.started[0];
        }
    }
    started.listener = take_write_listener();
    errno = error;
    return pid;
}

// Ends and reaps whatever this thread's runs left behind, and what that left in turn. Returns
// whether there was nothing.
bool end_orphans(pid_t running, pid_t init = -1)
{
    std::vector<pid_t> left = orphans(running, init, thread_server());
    bool none = left.empty();
    for (; !left.empty(); left = orphans(running, init, thread_server())) {
        for (pid_t pid : left) {
            kill(-pid, SIGKILL); // a group it made of its own
            kill(pid, SIGKILL);
        }
        for (pid_t pid : left) {
            wait_for(pid, nullptr);
        }
    }
    return none;
}

// The folder each run on this thread starts in: made once, and used again while each run leaves
// it as it found it, empty and with its rights, which costs far less than a new one for each.
class RunFolder {
  public:
    // Its path; empty, with `error` set, when it cannot be made.
    const std::string &get(int &error)
    {
        if (!folder_) {
            folder_.emplace();
        }
        error = folder_->error();
        return folder_->path();
    }

    // After a run: one that left anything in it, or changed it, has it removed; and so has the
    // sandbox's folder in memory that stands in its place, where there is one.
    void renew_if_changed()
    {
        if (!folder_ || !as_made(open(folder_->path().c_str(),
                                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))) {
            folder_.reset();
        }
        int own = own_run_folder();
        if (own >= 0 && !as_made(openat(own, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
            renew_own_run_folder();
        }
    }

  private:
    // Whether the folder open on `fd` (which it closes) is empty, with its rights as made.
    static bool as_made(int fd)
    {
        struct stat status {};
        DIR *listing = fd >= 0 && fstat(fd, &status) == 0 && (status.st_mode & 07777) == 0700
                           ? fdopendir(fd)
                           : nullptr;
        if (listing == nullptr) {
            if (fd >= 0) {
                close(fd);
            }
            return false;
        }
        bool none = true;
        for (dirent *entry = readdir(listing); none && entry != nullptr; entry = readdir(listing)) {
            none = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
        }
        closedir(listing);
        return none;
    }

    std::optional<TempFolder> folder_;
};

thread_local RunFolder run_folder;

// Renews the thread's run folder, if the run changed it, once the run and all it started have
// ended, however execute() returns.
class FolderRenewal {
  public:
    explicit FolderRenewal(bool own) : own_(own) {}
    FolderRenewal(const FolderRenewal &) = delete;
    FolderRenewal &operator=(const FolderRenewal &) = delete;
    FolderRenewal(FolderRenewal &&) = delete;
    FolderRenewal &operator=(FolderRenewal &&) = delete;
    ~FolderRenewal()
    {
        if (own_) {
            run_folder.renew_if_changed();
        }
    }

  private:
    bool own_;
};

// A started program: ended with its whole session, reaped, and what it left behind ended too,
// whenever it goes out of scope.
class Child {
  public:
    Child(pid_t pid, pid_t init) : pid_(pid), init_(init), end_(open_end_descriptor(pid)) {}
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;
    ~Child() { reap(); }

    // Whether it has ended, without reaping it: its process group stays valid until then. One
    // that a process of its run traces is not shown to the checker's wait until that tracer lets
    // it go: its end descriptor, or /proc, says it ended.
    bool has_ended() const
    {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid_) {
            return true;
        }
        pollfd end{end_.get(), POLLIN, 0};
        return end_.get() >= 0 ? poll(&end, 1, 0) == 1 : has_exited(pid_);
    }

    // A descriptor that becomes readable once it has ended, or -1.
    int end_descriptor() const { return end_.get(); }

    // Once it has ended: what it left has come back to the checker, and is ended. A program
    // that left nothing at its end has no process left at all, since whatever its children
    // left came back to it (or, in a pid namespace, to its init). Its session's processes all
    // descend from it, and so from what came back: with nothing back, /proc, which holds every
    // process of the system, is not searched, and there is nothing to end.
    void end_what_it_left()
    {
        bool none_back = orphans(pid_, init_, thread_server()).empty() &&
                         (init_ <= 0 || holds_only_itself(init_));
        left_behind_ =
            !none_back && (init_ > 0 ? holds_a_living_process(init_) : session_lives_on(pid_));
        kill(-pid_, SIGKILL);
        if (!none_back) {
            end_namespace();
        }
        left_nothing_ = none_back || end_orphans(pid_, init_);
    }

    // Whether it ended with processes of its run still running.
    bool left_behind() const { return left_behind_; }

    // Ends its session, if anything is left of it, and collects its status and its use. One that
    // a process of its run traces can be collected only once that tracer has let it go: what
    // its run left is ended until then; once the checker is stopped, a moment at most.
    void reap()
    {
        if (reaped_) {
            return;
        }
        kill(-pid_, SIGKILL);
        bool collected = false;
        for (int round = 0; !(collected = collect()) && (round < 100 || interruption() == 0);
             ++round) {
            if (round > 0) {
                end_namespace();
                end_orphans(pid_, init_);
            }
            pause_a_moment();
        }
        reaped_ = true;
        if (!collected) {
            status_ = SIGKILL; // as it was ended: the checker is stopping, which ends it
            return;
        }
        if (!left_nothing_) { // once it is reaped, all that it left is the init's or the thread's
            end_namespace();
            end_orphans(0, init_);
        }
    }

    int status() const { return status_; }
    const rusage &usage() const { return usage_; }

  private:
    // Collects it if it can be: whether it was, or is not there to collect.
    bool collect()
    {
        pid_t got = wait4(pid_, &status_, WNOHANG, &usage_);
        return got == pid_ || (got < 0 && errno != EINTR);
    }

    // Until it may have ended: its end, or a millisecond.
    void pause_a_moment() const
    {
        pollfd end{end_.get(), POLLIN, 0};
        if (end_.get() < 0 || poll(&end, 1, 10) == 1) {
            std::this_thread::sleep_for(milliseconds(1));
        }
    }

    // Every process left in its pid namespace, the thread's, but the init.
    void end_namespace() const
    {
        if (init_ > 0) {
            end_left_in_pid_namespace();
        }
    }

    pid_t pid_;
    pid_t init_;
    Fd end_;
    bool reaped_ = false;
    bool left_nothing_ = false;
    bool left_behind_ = false;
    int status_ = 0;
    rusage usage_{};
};

// Reads what is there, and keeps at most `limit` bytes of the stream; `over` once it has gone
// past them. Closes the descriptor at the end of the stream.
void drain(Fd &fd, std::string &into, std::size_t limit, bool &over)
{
    char buffer[16384];
    ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (n <= 0) {
        fd.reset();
        return;
    }
    auto got = static_cast<std::size_t>(n);
    std::size_t room = limit - into.size();
    into.append(buffer, std::min(got, room));
    over = over || got > room;
}

// A closed standard stream would let a pipe take its number, and dup2 onto itself would then
// leave the close-on-exec flag on. The checker becomes the subreaper of what runs leave.
void prepare_checker()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) {
            break;
        }
    }
#ifdef __linux__
    prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

double seconds_of(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// How it ended, from its status and what it used. Its ru_maxrss is the most of its own memory
// and of the checker's before its exec (`checker`, or more): only a figure above that is its own;
// else it held no more than that, and only what the meter saw (`seen`) is known to be its own.
void classify(Run &result, const Child &child, const Limits &limits, std::uint64_t checker,
              std::uint64_t seen)
{
    const rusage &usage = child.usage();
    result.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    long most = usage.ru_maxrss; // NOLINT(cppcoreguidelines-pro-type-union-access): glibc's
#ifdef __APPLE__
    auto peak = static_cast<std::uint64_t>(most); // in bytes there
#else
    auto peak = static_cast<std::uint64_t>(most) * 1024;
#endif
    result.peak_memory = peak > checker ? peak : seen;
    result.memory_limit = limits.memory_bytes;
    int status = child.status();
    if (WIFSIGNALED(status)) {
        result.end = End::signalled;
        result.code = WTERMSIG(status);
        // SIGXCPU, or the SIGKILL that follows it a second later for one that ignores it.
        bool cpu = result.code == SIGXCPU ||
                   (result.code == SIGKILL &&
                    result.cpu_seconds >= static_cast<double>(cpu_seconds(limits)) - 0.05);
        if (cpu) {
            result.end = End::cpu_limit;
        }
    } else {
        result.end = End::exited;
        result.code = WEXITSTATUS(status);
    }
}

// The descriptors of one run: the program's ends, closed here once it has them, and the
// checker's, which it reads.
struct Streams {
    Fd in, in_writer, terminal, out_reader, out, err_reader, err, report_reader, report;
};

void close_programs_ends(Streams &streams)
{
    streams.in.reset();
    streams.out.reset();
    streams.err.reset();
    streams.report.reset();
}

// Opens the streams that the launch asks for; false, with errno set, when one cannot be.
bool open_streams(const Launch &launch, Streams &s)
{
    bool ready = open_pipe(s.err_reader, s.err) && open_pipe(s.report_reader, s.report);
    switch (launch.input) {
    case Input::null:
        s.in.reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
        break;
    case Input::idle_pipe: // held open, and empty, until the run ends
        ready = ready && open_pipe(s.in, s.in_writer);
        break;
    case Input::terminal:
        ready = ready && open_terminal(s.terminal, s.in);
        break;
    case Input::count_:
        break;
    }
    switch (launch.output) {
    case Output::pipe:
        ready = ready && open_pipe(s.out_reader, s.out);
        break;
    case Output::broken_pipe: // nobody reads it, from the start
        ready = ready && open_pipe(s.out_reader, s.out);
        s.out_reader.reset();
        break;
    case Output::full:
        s.out.reset(open("/dev/full", O_WRONLY | O_CLOEXEC));
        break;
    case Output::closed:
        break;
    }
    if (launch.input != Input::null) {
        give_to_other_user(s.in.get());
    }
    if (launch.output == Output::pipe || launch.output == Output::broken_pipe) {
        give_to_other_user(s.out.get());
    }
    give_to_other_user(s.err.get());
    return ready && s.in.get() >= 0 && (launch.output != Output::full || s.out.get() >= 0);
}

// Starts the program in `folder`, on its ends of the streams: its pid, or -1 with errno set, and
// what else is known of it in `started`.
pid_t start_program(const Launch &launch, const std::string &folder, const Streams &streams,
                    Started &started)
{
    std::vector<std::string> found = launch.command;
    found.front() = find_command(found.front());
    Confined confined(launch.confinement, folder, found);
    if (confined.error() != 0) {
        errno = confined.error();
        return -1;
    }
    std::vector<std::string> words = confined.command();
    std::string path = words.front();
    words.front() = launch.command.front();
    std::vector<std::string> variables = environment(launch);
    std::vector<char *> argv = pointers(words);
    std::vector<char *> envp = pointers(variables);
    rlimit own_descriptors{};
    getrlimit(RLIMIT_NOFILE, &own_descriptors);
    std::vector<std::pair<int, rlimit>> limits = limits_for(launch.limits);
    volatile int pids[3] = {-1, -1, 0};
    Setup setup{path.c_str(),
                argv.data(),
                envp.data(),
                folder.c_str(),
                streams.in.get(),
                streams.out.get(),
                streams.err.get(),
                streams.report.get(),
                &signals_to_reset(),
                &limits,
                static_cast<int>(std::min<rlim_t>(own_descriptors.rlim_cur, 1 << 20)),
                &confined,
                pids};
    return spawn(setup, started);
}

// The report's end closes when exec succeeds, or brings the reason it failed; 0 for none. Not
// waited on past an interruption, nor past the run's own time (an end that some other process
// holds would never close): the watch of the run then takes over, and ends it.
int exec_error(const Fd &report_reader, const Limits &limits)
{
    int error = 0;
    auto most = static_cast<int>(std::min(limits.seconds, 3600.0) * 1000) + 1000;
    return read_within(report_reader.get(), &error, sizeof error, most) ==
                   static_cast<long>(sizeof error)
               ? error
               : 0;
}

// Reads what either stream has, waiting at most `left` (and never more than 10 ms) for it, and
// answers a watched call that waits.
void read_streams(Streams &streams, milliseconds left, const Limits &limits, Run &result,
                  bool &over, WriteWatch &writes)
{
    pollfd fds[3] = {{streams.out_reader.get(), POLLIN, 0},
                     {streams.err_reader.get(), POLLIN, 0},
                     {writes.fd(), POLLIN, 0}};
    if (poll(fds, 3, static_cast<int>(std::clamp<long long>(left.count() + 1, 1, 10))) <= 0) {
        return;
    }
    if (fds[2].revents != 0) {
        writes.ready(fds[2].revents);
    }
    if (fds[0].revents != 0) {
        drain(streams.out_reader, result.out, limits.output_bytes, over);
    }
    if (fds[1].revents != 0) {
        drain(streams.err_reader, result.err, limits.output_bytes, over);
    }
}

// Waits `nap`, or for the child's end where its end can be waited on (a nap would outlast it),
// answering a watched call that comes meanwhile.
void pause_for(std::chrono::microseconds nap, const Child &child, WriteWatch &writes)
{
    pollfd fds[2] = {{writes.fd(), POLLIN, 0}, {child.end_descriptor(), POLLIN, 0}};
    if (fds[0].fd < 0 && fds[1].fd < 0) {
        std::this_thread::sleep_for(nap);
        return;
    }
    auto most =
        fds[1].fd >= 0
            ? milliseconds(10)
            : std::chrono::duration_cast<milliseconds>(nap + std::chrono::microseconds(999));
    if (poll(fds, 2, static_cast<int>(most.count())) > 0 && fds[0].revents != 0) {
        writes.ready(fds[0].revents);
    }
}

// What the watch of a run saw: more output than the limit, the clock's limit reached, and the
// memory or CPU limit passed by its processes together.
struct Watched {
    bool over = false;
    bool late = false;
    bool bounded = false;
};

// Reads the run's streams into `result` until it ends, or its time is up, or it writes too
// much, or the checker is stopped. Once it has ended, whatever it started is ended with it, and
// what they had written is read for a short grace.
Watched watch_run(Child &child, Streams &streams, const Limits &limits, Run &result, Meter &meter,
                  WriteWatch &writes)
{
    const Clock::time_point deadline =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds));
    Clock::time_point grace_end{};
    bool ended = false;
    Watched watched;
    auto nap = std::chrono::microseconds(50);
    for (;;) {
        Clock::time_point now = Clock::now();
        if (!ended && child.has_ended()) {
            ended = true;
            child.end_what_it_left();
            grace_end = now + milliseconds(200);
        }
        bool reading = streams.out_reader.get() >= 0 || streams.err_reader.get() >= 0;
        if ((ended && (!reading || now >= grace_end)) || (watched.over && limits.stop_at_output) ||
            interruption() != 0) {
            return watched;
        }
        if (!ended && now >= deadline) {
            watched.late = true;
            return watched;
        }
        if (!ended && meter.over(now)) {
            watched.bounded = true;
            return watched;
        }
        if (!reading) { // its streams are closed, and it is still running
            pause_for(nap, child, writes);
            nap = std::min<std::chrono::microseconds>(nap * 2, milliseconds(10));
            continue;
        }
        auto left = std::chrono::duration_cast<milliseconds>((ended ? grace_end : deadline) - now);
        read_streams(streams, left, limits, result, watched.over, writes);
    }
}

} // namespace

bool available(Input input)
{
    static const bool has_terminals = Fd(posix_openpt(O_RDWR | O_NOCTTY)).get() >= 0;
    return input != Input::terminal || has_terminals;
}

bool available(Output output)
{
    return output != Output::full || access("/dev/full", W_OK) == 0;
}

namespace {

Run run_once(const Launch &launch)
{
    if (interruption() != 0) {
        return stopped_run();
    }
    int folder_error = 0;
    const std::string &folder =
        launch.folder.empty() ? run_folder.get(folder_error) : launch.folder;
    if (folder.empty()) {
        return failed_run(Fault::folder, folder_error, temporary_base());
    }
    FolderRenewal renewal(launch.folder.empty());
    Streams streams;
    if (!open_streams(launch, streams)) {
        return failed_run(Fault::pipe, errno);
    }
    Started started;
    pid_t pid = start_program(launch, folder, streams, started);
    if (pid < 0) { // no child at all
        return failed_run(Fault::process, errno);
    }
    // Read once its exec is done, when the checker's memory it held before can only be less.
    std::uint64_t checker =
        started.memory_before > 0 ? started.memory_before : checker_high_water();
    WriteWatch writes(started.listener, folder, pid);
    Child child(pid, started.init);
    close_programs_ends(streams);
    Run result;
    result.code = exec_error(streams.report_reader, launch.limits);
    if (result.code != 0) {
        return result; // it could not be started
    }
    // A program's processes together, a bound of the sandbox's; the compiler's bounds are each
    // of its processes' own.
    bool metered = launch.confinement == Confinement::program && sandbox_mode() != SandboxMode::off;
    Meter meter(pid, metered ? launch.limits.memory_bytes : 0,
                metered ? static_cast<double>(cpu_seconds(launch.limits)) : 0);
    Watched watched = watch_run(child, streams, launch.limits, result, meter, writes);
    child.reap();
    classify(result, child, launch.limits, checker, meter.memory());
    if (result.end == End::signalled && result.code == SIGKILL && pid_namespace_gone()) {
        return failed_run(Fault::process, ECHILD); // ended with its namespace: made again
    }
    result.left_processes = child.left_behind();
    result.refused_write = writes.refused();
    if (!ended_by_watch(result, watched.over, watched.late, launch.limits) && watched.bounded) {
        // Ended as its limits end a process that passes them.
        result.end = meter.over_memory() ? End::signalled : End::cpu_limit;
        result.code = SIGKILL;
        result.peak_memory = std::max<std::uint64_t>(result.peak_memory, meter.memory());
        result.cpu_seconds = std::max(result.cpu_seconds, meter.cpu());
        // One process over a bound alone would have met its own limit a moment later.
        bool sandboxs = !meter.one_alone_over();
        result.stopped_for_memory = sandboxs && meter.over_memory();
        result.stopped_for_cpu = sandboxs && !meter.over_memory();
    }
    return result;
}

// Whether the run failed at a moment of the checker's own, never the program's, and is made again:
// a program the checker wrote a moment before may still be open for writing in a helper that
// copied the checker's descriptors then, and closes them at once (its exec then says "text file
// busy"); the thread's run server went while it started the program.
bool checkers_moment(const Run &result)
{
    return (result.end == End::not_started && result.code == ETXTBSY) ||
           (result.end == End::fault && result.fault == Fault::process && result.code == ECHILD);
}

} // namespace

bool serve_if_asked(int argc, char **argv)
{
    return serving_runs(argc, argv, start_served_child);
}

Run execute(const Launch &launch)
{
    static std::once_flag once;
    std::call_once(once, prepare_checker);
    Run result = run_once(launch);
    for (int again = 0; again < 5 && checkers_moment(result); ++again) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 << again));
        result = run_once(launch);
    }
    return result;
}

} // namespace check
