// The thread's side of its run server (server_linux.cpp): starting it, as the other user where the
// checker is root, from the checker's own program, and asking it for each run.
#include "sandbox/served_linux.h"
#include "sandbox/sandbox_linux.h"

#include "system/fd.h"
#include "system/process_posix.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace check {
namespace {

// How long the thread waits for its server's answers: it only makes processes.
constexpr int answer_milliseconds = 10000;

// The checker's own program, opened once: the file that runs, even where its path has been
// replaced since (a rebuild during --watch), and that the other user may run where it may not
// reach its folder.
int own_program()
{
    static const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    return fd;
}

struct ServerLaunch {
    int fds[ipc_ns + 1]; // in the order of ServerDescriptor
    char *const *argv;
};

// In the child of vfork: the other user, the server's descriptors in their places and no other,
// and the server's exec. Every descriptor moves above them first, so that none is written over
// before it has moved.
[[noreturn]] void exec_server(const ServerLaunch &launch)
{
    constexpr int kinds = ipc_ns + 1;
    constexpr int above = 16;
    int moved[kinds];
    int program = fcntl(own_program(), F_DUPFD_CLOEXEC, above);
    bool ready = program >= 0 && become_other_user() == 0;
    for (int i = 0; ready && i < kinds; ++i) {
        moved[i] = fcntl(launch.fds[i], F_DUPFD, above);
        ready = moved[i] >= 0;
    }
    for (int i = 0; ready && i < kinds; ++i) {
        ready = dup2(moved[i], i) == i;
    }
    ready = ready && dup2(program, kinds) == kinds && fcntl(kinds, F_SETFD, FD_CLOEXEC) == 0 &&
            close_from(kinds + 1, 1 << 20) == 0;
    char *const no_variables[] = {nullptr};
    if (ready) {
        syscall(SYS_execveat, kinds, "", launch.argv, no_variables, AT_EMPTY_PATH);
    }
    _exit(127);
}

// The filter as bytes, after the start's header.
void append_filter(std::string &message, const void *filter, std::uint32_t &length)
{
    const auto *program = static_cast<const sock_fprog *>(filter);
    length = program != nullptr ? program->len : 0;
    if (program != nullptr) {
        message.append(reinterpret_cast<const char *>(program->filter), // NOLINT: bytes to send
                       sizeof(sock_filter) * program->len);
    }
}

std::string start_message(bool bound)
{
    ServedFilters filters = seccomp_served();
    ServerStart start{bound ? 1U : 0U, filters.watched ? 1U : 0U, {}};
    std::string filter_bytes;
    append_filter(filter_bytes, filters.thread, start.lengths[0]);
    append_filter(filter_bytes, filters.program, start.lengths[1]);
    append_filter(filter_bytes, filters.unwatched, start.lengths[2]);
    std::string message(reinterpret_cast<const char *>(&start), sizeof start); // NOLINT: bytes
    return message + filter_bytes;
}

// Waits for one answer of the server's, of `size` bytes, with at most `count` descriptors:
// false, with errno set, where none came in time or it is not that.
bool answer_of(int socket, void *answer, std::size_t size, int *fds, std::size_t &count)
{
    if (!readable_within(socket, answer_milliseconds)) {
        count = 0;
        return false;
    }
    long got = receive_message(socket, answer, size, fds, count, MSG_DONTWAIT);
    if (got != static_cast<long>(size)) {
        errno = got < 0 ? errno : ECHILD;
        return false;
    }
    return true;
}

// The server's process, started with every signal blocked, which it keeps so: its pid, or -1
// with errno set.
pid_t start_server(const ServerLaunch &launch)
{
    SignalsBlocked blocked;
    pid_t pid = vfork(); // NOLINT(clang-analyzer-security.insecureAPI.vfork): system calls only
    if (pid == 0) {
        exec_server(launch); // NOLINT: system calls only
    }
    return pid;
}

} // namespace

int ThreadPids::make_served(const Namespaces &made, bool bound)
{
    if (own_program() < 0) {
        return errno;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        return errno;
    }
    server_socket_.reset(pair[0]);
    Fd theirs(pair[1]);
    Fd init_requests;
    Fd init_answers;
    if (int error = open_init_pipes(init_requests, init_answers); error != 0) {
        return error;
    }
    std::string parent = std::to_string(getpid());
    std::string word = serving_word;
    std::string name = "first-steps-server"; // in ps, beside the checker
    char *argv[] = {name.data(), word.data(), parent.data(), nullptr};
    ServerLaunch launch{{theirs.get(), init_requests.get(), init_answers.get(), made.fds()[0].get(),
                         made.fds()[1].get(), made.fds()[2].get()},
                        argv};
    server_ = start_server(launch);
    if (server_ < 0) {
        return errno;
    }
    // With these closed, a server that has gone is an end to read.
    theirs.reset();
    init_requests.reset();
    init_answers.reset();
    return greet_server(bound);
}

int ThreadPids::greet_server(bool bound)
{
    std::string start = start_message(bound);
    if (!send_message(server_socket_.get(), start.data(), start.size(), nullptr, 0, MSG_NOSIGNAL)) {
        int error = errno;
        end_server();
        return error;
    }
    ServerReady ready{ECHILD, -1};
    int handed[2] = {-1, -1};
    std::size_t count = std::size(handed);
    bool answered = answer_of(server_socket_.get(), &ready, sizeof ready, handed, count);
    int error = answered ? ready.error : errno;
    init_ = answered ? ready.init : -1;
    namespace_.reset(count > 0 ? handed[0] : -1);
    listener_.reset(count > 1 ? handed[1] : -1);
    if (error == 0 && namespace_.get() < 0) {
        error = EPROTO;
    }
    if (error == 0) {
        error = first_answer();
    }
    if (error != 0) {
        forget();
    }
    return error;
}

void ThreadPids::end_server()
{
    server_socket_.reset();
    listener_.reset();
    if (server_ > 0) {
        kill(server_, SIGKILL);
        wait_for(server_, nullptr);
    }
    server_ = -1;
}

pid_t ThreadPids::start(const ServedRun &run, int mounts, int ruleset, std::uint64_t &memory_before)
{
    RunRequest request{};
    const int given[run_kinds] = {run.in, run.out, run.err, run.report, mounts, ruleset};
    int fds[run_kinds];
    std::size_t count = 0;
    for (int kind = 0; kind < run_kinds; ++kind) {
        if (given[kind] >= 0) {
            request.handed |= 1U << kind;
            fds[count++] = given[kind];
        }
    }
    if (run.limits->size() > std::size(request.limits)) {
        errno = E2BIG;
        return -1;
    }
    for (const auto &[resource, limit] : *run.limits) {
        request.limits[request.limit_count++] = {resource, limit.rlim_cur, limit.rlim_max};
    }
    std::string texts = std::string(run.path) + '\0' + run.folder + '\0';
    for (char *const *word = run.argv; *word != nullptr; ++word, ++request.words) {
        texts += std::string(*word) + '\0';
    }
    for (char *const *variable = run.envp; *variable != nullptr; ++variable, ++request.variables) {
        texts += std::string(*variable) + '\0';
    }
    std::string message(reinterpret_cast<const char *>(&request), sizeof request); // NOLINT
    message += texts;
    if (message.size() > most_request_bytes) {
        errno = E2BIG;
        return -1;
    }
    RunStarted started{ECHILD, -1, 0};
    std::size_t none = 0;
    if (!send_message(server_socket_.get(), message.data(), message.size(), fds, count,
                      MSG_NOSIGNAL) ||
        !answer_of(server_socket_.get(), &started, sizeof started, nullptr, none)) {
        broken_ = true; // a server that does not answer in time may yet: none is asked again
        errno = ECHILD;
        return -1;
    }
    memory_before = started.memory_before;
    errno = started.error;
    return started.error == 0 ? started.pid : -1;
}

int Confined::start_served(ServedRun run, Started &started) const
{
    ThreadPids &pids = *thread_pids();
    started = {init_, -1, 0};
    std::vector<std::pair<int, rlimit>> limits = *run.limits;
    if (counted_) { // counted in the thread's user namespace, the run's processes only
        rlim_t most = processes_ + lasting_;
        limits.push_back({RLIMIT_NPROC, {most, most}});
    }
    run.limits = &limits;
    pid_t pid = pids.start(run, mounts_, ruleset_, started.memory_before);
    // Its server went while the program was started, or its init (a namespace whose init is
    // going makes no process: ENOMEM): whatever was started ends, and the run is made again, in
    // the thread's next namespace.
    if (int error = errno; pid < 0 && (error == ECHILD || error == ENOMEM)) {
        errno = !pids.clear() || error == ECHILD ? ECHILD : error;
        return -1;
    }
    if (pid > 0 && pids.listener() >= 0) {
        started.listener = fcntl(pids.listener(), F_DUPFD_CLOEXEC, 0);
        if (started.listener < 0) {
            // Unwatched, its first call that may write would wait on the filter for ever: the
            // run is the checker's failure, and the program ends unseen.
            int error = errno;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            wait_for(pid, nullptr);
            pids.clear();
            errno = error;
            return -1;
        }
    }
    return pid;
}

} // namespace check
