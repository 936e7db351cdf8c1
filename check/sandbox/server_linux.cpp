// A thread's run server (served.h), in the checker's program started again for it, before
// anything else of the checker's: it holds only what its thread gives it. Every signal stays
// blocked in it; its parent is the thread, whose end ends it.
#include "sandbox/sandbox_linux.h"
#include "sandbox/served_linux.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace check {
namespace {

// What it receives, the largest of its messages.
alignas(std::uint64_t) char received[most_request_bytes];

[[noreturn]] void fail_start(int error, pid_t init)
{
    if (init > 0) {
        kill(init, SIGKILL);
    }
    ServerReady ready{error, init};
    send_message(server_socket, &ready, sizeof ready, nullptr, 0, MSG_NOSIGNAL);
    _exit(1);
}

// Every handler its default, as the programs it starts must have them: exec kept those the
// checker ignored.
void default_handlers()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        sigaction(sig, &standard, nullptr);
    }
}

// The filters of the start, after its header, as the kernel takes them.
struct Filters {
    sock_fprog each[3]{};
};

bool read_start(ServerStart &start, Filters &filters)
{
    std::size_t none = 0;
    long got = receive_message(server_socket, received, sizeof received, nullptr, none, 0);
    if (got < static_cast<long>(sizeof start)) {
        return false;
    }
    std::memcpy(&start, received, sizeof start);
    std::size_t at = sizeof start;
    for (int i = 0; i < 3; ++i) {
        std::size_t bytes = sizeof(sock_filter) * start.lengths[i];
        if (start.lengths[i] > BPF_MAXINSNS || at + bytes > static_cast<std::size_t>(got)) {
            return false;
        }
        filters.each[i] = {static_cast<unsigned short>(start.lengths[i]),
                           reinterpret_cast<sock_filter *>(received + at)}; // NOLINT: as sent
        at += bytes;
    }
    return at == static_cast<std::size_t>(got);
}

const sock_fprog *filter(const Filters &filters, int which)
{
    return filters.each[which].len > 0 ? &filters.each[which] : nullptr;
}

// The program's filter over the thread's: its listener, -1 for none, or -2 with errno set.
int load_program_filter(const ServerStart &start, const Filters &filters)
{
    if (filter(filters, 1) == nullptr) {
        return -1;
    }
    long loaded = seccomp_load(filter(filters, 1), start.watched != 0);
    if (loaded >= 0) {
        return start.watched != 0 ? static_cast<int>(loaded) : -1;
    }
    // A kernel before 5.0, or a listener above the checker's already (as some container
    // managers set): the filter without one, where signals need no watch.
    if (start.watched != 0 && filter(filters, 2) != nullptr &&
        seccomp_load(filter(filters, 2), false) >= 0) {
        return -1;
    }
    return -2;
}

// Its start: the thread's namespaces, its filter, a pid namespace and its init there, then a
// program's filter; the namespace and the listener go back to the thread.
void start_serving()
{
    ServerStart start{};
    Filters filters;
    if (!read_start(start, filters)) {
        fail_start(EPROTO, -1);
    }
    const int entered[] = {CLONE_NEWUSER, CLONE_NEWNET, CLONE_NEWIPC};
    for (int i = 0; i < 3; ++i) {
        if (setns(user_ns + i, entered[i]) != 0) {
            fail_start(errno, -1);
        }
        close(user_ns + i);
    }
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        (filter(filters, 0) != nullptr && seccomp_load(filter(filters, 0), false) < 0) ||
        unshare(CLONE_NEWPID) != 0) {
        fail_start(errno, -1);
    }
    auto init = static_cast<pid_t>(syscall(SYS_clone, CLONE_PARENT | SIGCHLD, 0, 0, 0, 0));
    if (init == 0) {
        run_init(init_requests, init_answers, start.bound != 0);
    }
    if (init < 0) {
        fail_start(errno, -1);
    }
    // Held in their places, so that the descriptors a run hands never take a standard stream's
    // number, which its child's steps would write over.
    for (int fd : {init_requests, init_answers}) {
        if (close(fd) != 0 || open("/dev/null", O_RDWR | O_CLOEXEC) != fd) {
            fail_start(EBADF, init);
        }
    }
    int handed[2] = {open("/proc/self/ns/pid_for_children", O_RDONLY | O_CLOEXEC), -1};
    if (handed[0] < 0) {
        fail_start(errno, init);
    }
    handed[1] = load_program_filter(start, filters);
    if (handed[1] == -2) {
        fail_start(errno, init);
    }
    ServerReady ready{0, init};
    if (!send_message(server_socket, &ready, sizeof ready, handed, handed[1] >= 0 ? 2 : 1,
                      MSG_NOSIGNAL)) {
        fail_start(errno, init);
    }
    close(handed[0]);
    if (handed[1] >= 0) {
        close(handed[1]);
    }
}

// One run, as asked.
struct Job {
    ServedRun run{};
    int mounts = -1;
    ServedStart start = nullptr;
    std::vector<char *> argv;
    std::vector<char *> envp;
    std::vector<std::pair<int, rlimit>> limits;
};

// The next text of the request, ending in a zero byte before `end`; null where none does.
char *next_text(char *&at, const char *end)
{
    auto *zero = static_cast<char *>(std::memchr(at, '\0', static_cast<std::size_t>(end - at)));
    if (zero == nullptr) {
        return nullptr;
    }
    char *text = at;
    at = zero + 1;
    return text;
}

// The request read into `job`: false where it is not one.
bool read_request(long size, const int *fds, std::size_t count, Job &job)
{
    RunRequest request{};
    if (size < static_cast<long>(sizeof request)) {
        return false;
    }
    std::memcpy(&request, received, sizeof request);
    int given[run_kinds] = {-1, -1, -1, -1, -1, -1};
    std::size_t next = 0;
    for (int kind = 0; kind < run_kinds; ++kind) {
        given[kind] = (request.handed & (1U << kind)) != 0 && next < count ? fds[next++] : -1;
    }
    if (next != count || request.limit_count > most_run_limits || given[run_err] < 0 ||
        given[run_in] < 0 || given[run_report] < 0) {
        return false;
    }
    char *at = received + sizeof request;
    const char *end = received + size;
    const char *path = next_text(at, end);
    const char *folder = path != nullptr ? next_text(at, end) : nullptr;
    for (std::uint32_t i = 0; folder != nullptr && i < request.words + request.variables; ++i) {
        char *text = next_text(at, end);
        if (text == nullptr) {
            return false;
        }
        (i < request.words ? job.argv : job.envp).push_back(text);
    }
    if (folder == nullptr || at != end || request.words == 0) {
        return false;
    }
    job.argv.push_back(nullptr);
    job.envp.push_back(nullptr);
    for (std::uint32_t i = 0; i < request.limit_count; ++i) {
        job.limits.push_back({request.limits[i].resource,
                              {static_cast<rlim_t>(request.limits[i].soft),
                               static_cast<rlim_t>(request.limits[i].hard)}});
    }
    rlimit own{};
    getrlimit(RLIMIT_NOFILE, &own);
    job.run = {path,
               job.argv.data(),
               job.envp.data(),
               folder,
               given[run_in],
               given[run_out],
               given[run_err],
               given[run_report],
               &job.limits,
               static_cast<int>(std::min<rlim_t>(own.rlim_cur, 1 << 20)),
               given[run_ruleset]};
    job.mounts = given[run_mounts];
    return true;
}

// The program's process, in the server's memory until its exec: its run's mount namespace,
// then its steps. Returns, not _exit: the sanitizers know no stack but the process's own.
int run_job(void *asked)
{
    const Job &job = *static_cast<const Job *>(asked);
    if (job.mounts >= 0 && setns(job.mounts, CLONE_NEWNS) != 0) {
        int error = errno;
        ssize_t told = write(job.run.report, &error, sizeof error);
        (void)told;
        return 127;
    }
    job.start(job.run);
    return 127;
}

constexpr std::size_t stack_size = std::size_t{64} << 10;
alignas(16) char job_stack[stack_size];

// Starts one program, as a child of the thread's in the thread's pid namespace, and waits until
// its exec (or its end) lets the server go on.
RunStarted start_job(Job &job)
{
    int pid = clone(run_job, job_stack + stack_size,
                    CLONE_VM | CLONE_VFORK | CLONE_PARENT | SIGCHLD, &job);
    if (pid < 0) {
        return {errno, -1, 0};
    }
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    return {0, pid, static_cast<std::uint64_t>(own.ru_maxrss) * 1024}; // NOLINT: glibc's union
}

[[noreturn]] void serve(ServedStart start)
{
    start_serving();
    for (;;) {
        int fds[run_kinds];
        std::size_t count = std::size(fds);
        long got = receive_message(server_socket, received, sizeof received, fds, count, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got == 0 || (got < 0 && errno != EPROTO)) {
            _exit(0); // its thread has gone
        }
        Job job;
        job.start = start;
        RunStarted started = got > 0 && read_request(got, fds, count, job)
                                 ? start_job(job)
                                 : RunStarted{EPROTO, -1, 0};
        for (std::size_t i = 0; i < count; ++i) {
            close(fds[i]);
        }
        if (!send_message(server_socket, &started, sizeof started, nullptr, 0, MSG_NOSIGNAL)) {
            _exit(0);
        }
    }
}

} // namespace

bool serving_runs(int argc, char **argv, ServedStart start)
{
    if (argc != 3 || std::strcmp(argv[1], serving_word) != 0) {
        return false;
    }
    struct stat socket_status {};
    if (fstat(server_socket, &socket_status) != 0 || !S_ISSOCK(socket_status.st_mode)) {
        std::fprintf(stderr, "first-steps-check: %s: the checker starts it itself\n", serving_word);
        std::exit(2);
    }
    // It ends with its thread, which it checks is still there; nothing may read or trace it.
    char *end = nullptr;
    long parent = std::strtol(argv[2], &end, 10);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 || *end != '\0' || getppid() != parent) {
        _exit(1);
    }
    protect_checker(argc, argv); // and its init blanks these words, which name the checker
    if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) {
        _exit(1);
    }
    default_handlers();
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    serve(start);
}

} // namespace check
