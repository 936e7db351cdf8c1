// The runner on POSIX systems: vfork and exec, a session of its own for each run, and rlimits.
#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

extern char **environ; // NOLINT(readability-redundant-declaration): not every unistd.h has it

namespace check {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A descriptor that closes itself.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&) = delete;
    Fd &operator=(Fd &&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

// Both ends close on exec: the child gets its ends through dup2, which clears the flag.
// (pipe2 is not everywhere: macOS lacks it.)
bool open_pipe(Fd &read_end, Fd &write_end)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    read_end.reset(fds[0]);
    write_end.reset(fds[1]);
    return fcntl(fds[0], F_SETFD, FD_CLOEXEC) == 0 && fcntl(fds[1], F_SETFD, FD_CLOEXEC) == 0;
}

// A pseudo-terminal that nobody types on; ptsname's buffer is safe under the spawn lock.
bool open_terminal(Fd &master, Fd &slave)
{
    master.reset(posix_openpt(O_RDWR | O_NOCTTY));
    if (master.get() < 0 || fcntl(master.get(), F_SETFD, FD_CLOEXEC) != 0 ||
        grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) {
        return false;
    }
    slave.reset(open(ptsname(master.get()), O_RDWR | O_NOCTTY));
    return slave.get() >= 0 && fcntl(slave.get(), F_SETFD, FD_CLOEXEC) == 0;
}

// The child runs in another folder and with no PATH of its own, so its command is found here,
// as the shell would find it.
std::string find_command(const std::string &name)
{
    if (name.find('/') != std::string::npos) {
        std::error_code error; // the child starts in another folder
        std::filesystem::path full = std::filesystem::absolute(name, error);
        return error ? name : full.string();
    }
    const char *path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        std::size_t colon = std::min(dirs.find(':'), dirs.size());
        std::string dir(dirs.substr(0, colon));
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        dirs.remove_prefix(std::min(colon + 1, dirs.size()));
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

// In the child, between vfork and exec: plain system calls only, which touch nothing of the
// parent's memory that it shares until then. On a failure the reason goes back through
// `report`, whose end closes on a successful exec.
[[noreturn]] void start(const Launch &launch, const char *path, char *const argv[],
                        char *const envp[], int in, int out, int err, int report,
                        const char *folder)
{
    setsid(); // a session, and so a process group, that every process it starts belongs to
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        sigaction(sig, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    rlim_t cpu = static_cast<rlim_t>(std::ceil(launch.limits.seconds)) + 1;
    rlimit cpu_limit{cpu, cpu + 1};
    rlimit file_limit{launch.limits.file_bytes, launch.limits.file_bytes};
    bool ready = dup2(in, 0) == 0 && dup2(err, 2) == 2 &&
                 (out < 0 ? close(1) == 0 || errno == EBADF : dup2(out, 1) == 1) &&
                 chdir(folder) == 0 && setrlimit(RLIMIT_CPU, &cpu_limit) == 0 &&
                 setrlimit(RLIMIT_FSIZE, &file_limit) == 0;
    if (ready) {
        execve(path, argv, envp);
    }
    int error = errno;
    ssize_t ignored = write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// vfork, not fork: it copies nothing, and a forked child of a dynamically linked glibc program
// hangs under qemu-user, where the arm64 build is tested. Nothing but the child's own frames
// lives across it.
pid_t spawn(const Launch &launch, const char *path, char *const argv[], char *const envp[], int in,
            int out, int err, int report, const char *folder)
{
    pid_t pid = vfork(); // NOLINT(clang-analyzer-security.insecureAPI.vfork): see above
    if (pid == 0) {
        start(launch, path, argv, envp, in, out, err, report, folder); // NOLINT: system calls only
    }
    return pid;
}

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

// Whether the program has ended, without reaping it: its process group stays valid until then.
bool has_ended(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Each child's descriptors are made and handed over under one lock, so that no other run's
// child inherits them between a pipe and its close-on-exec flag.
std::mutex spawn_lock;

// A closed standard stream would let a pipe take its number, and dup2 onto itself would then
// leave the close-on-exec flag on.
void open_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) {
            break;
        }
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

std::string default_compiler()
{
    const char *cxx = std::getenv("CXX");
    return cxx != nullptr && *cxx != '\0' ? cxx : "c++";
}

std::vector<std::string> arguments(int argc, char **argv)
{
    return {argv, argv + argc};
}

bool output_is_terminal()
{
    return isatty(1) == 1;
}

bool user_language_is_portuguese()
{
    return false; // a locale variable says it, or nothing does
}

Console::Console() = default;
Console::~Console() = default;

TempFolder::TempFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string name =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/first-steps-check.XXXXXX";
    if (mkdtemp(name.data()) != nullptr) {
        path_ = name;
    }
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

Run run(const Launch &launch)
{
    static std::once_flag streams;
    std::call_once(streams, open_standard_streams);

    Run result;
    TempFolder own;
    const std::string &folder = launch.folder.empty() ? own.path() : launch.folder;
    if (folder.empty()) {
        result.code = errno;
        return result;
    }
    std::vector<std::string> words = launch.command;
    std::string path = find_command(words.front());
    std::vector<std::string> variables;
    for (char **variable = environ; launch.inherit_environment && *variable != nullptr;
         ++variable) {
        variables.emplace_back(*variable);
    }
    std::vector<char *> argv = pointers(words);
    std::vector<char *> envp = pointers(variables);

    Fd in, in_writer, terminal, out_reader, out, err_reader, err, report_reader, report;
    std::unique_lock<std::mutex> hold(spawn_lock);
    bool ready = open_pipe(err_reader, err) && open_pipe(report_reader, report);
    switch (launch.input) {
    case Input::null:
        in.reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
        break;
    case Input::idle_pipe: // held open, and empty, until the run ends
        ready = ready && open_pipe(in, in_writer);
        break;
    case Input::terminal:
        ready = ready && open_terminal(terminal, in);
        break;
    }
    switch (launch.output) {
    case Output::pipe:
        ready = ready && open_pipe(out_reader, out);
        break;
    case Output::broken_pipe: // nobody reads it, from the start
        ready = ready && open_pipe(out_reader, out);
        out_reader.reset();
        break;
    case Output::full:
        out.reset(open("/dev/full", O_WRONLY | O_CLOEXEC));
        break;
    case Output::closed:
        break;
    }
    if (!ready || in.get() < 0 || (launch.output == Output::full && out.get() < 0)) {
        result.code = errno;
        return result;
    }
    pid_t pid = spawn(launch, path.c_str(), argv.data(), envp.data(), in.get(), out.get(),
                      err.get(), report.get(), folder.c_str());
    int spawn_error = errno;
    in.reset();
    out.reset();
    err.reset();
    report.reset();
    hold.unlock();
    if (pid < 0) {
        result.code = spawn_error;
        return result;
    }
    // The report's end closes when exec succeeds, or brings the reason it failed.
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report_reader.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == sizeof error) {
        waitpid(pid, nullptr, 0);
        result.code = error;
        return result;
    }

    // Until it ends, or its time is up, or it writes too much. Once it has ended, whatever it
    // started is ended with it, and what they had written is read for a short grace.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(launch.limits.seconds));
    Clock::time_point grace_end{};
    bool ended = false;
    bool late = false;
    bool over = false;
    auto nap = std::chrono::microseconds(50);
    for (;;) {
        Clock::time_point now = Clock::now();
        if (!ended && has_ended(pid)) {
            ended = true;
            kill(-pid, SIGKILL);
            grace_end = now + milliseconds(200);
        }
        bool reading = out_reader.get() >= 0 || err_reader.get() >= 0;
        if ((ended && (!reading || now >= grace_end)) || over) {
            break;
        }
        if (!ended && now >= deadline) {
            late = true;
            break;
        }
        if (!reading) { // its streams are closed, and it is still running
            std::this_thread::sleep_for(nap);
            nap = std::min<std::chrono::microseconds>(nap * 2, milliseconds(10));
            continue;
        }
        auto left = std::chrono::duration_cast<milliseconds>((ended ? grace_end : deadline) - now);
        pollfd fds[2] = {{out_reader.get(), POLLIN, 0}, {err_reader.get(), POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(std::clamp<long long>(left.count() + 1, 1, 10))) > 0) {
            if (fds[0].revents != 0) {
                drain(out_reader, result.out, launch.limits.output_bytes, over);
            }
            if (fds[1].revents != 0) {
                drain(err_reader, result.err, launch.limits.output_bytes, over);
            }
        }
    }
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (over) {
        result.end = End::output_limit;
    } else if (late) {
        result.end = End::timed_out;
    } else if (WIFSIGNALED(status)) {
        result.end = End::signalled;
        result.code = WTERMSIG(status);
    } else {
        result.end = End::exited;
        result.code = WEXITSTATUS(status);
    }
    return result;
}

} // namespace check
