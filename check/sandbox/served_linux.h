// What a thread and its run server say to each other, over a socket of packets: a start, and a
// request for each run, each answered.
#pragma once

#include <cstddef>
#include <cstdint>

namespace check {

// The word, after the program's name, that starts the checker's program as a run server.
constexpr const char *serving_word = "--serve-thread-runs";

// The server's descriptors at its start, and what each is.
enum ServerDescriptor { server_socket, init_requests, init_answers, user_ns, net_ns, ipc_ns };

// The thread's first: whether the init bounds its namespace's pids, and the filters to load, as
// many instructions each, one after the other: the thread's, a program's, and that without a
// listener (for where none may be had), where `watched` asks for one.
struct ServerStart {
    std::uint32_t bound;
    std::uint32_t watched;
    std::uint32_t lengths[3];
};

// The server's answer: 0 or the errno of what failed, and its init's pid (or -1); with it the
// pid namespace's descriptor and, where watched, the listener.
struct ServerReady {
    std::int32_t error;
    std::int32_t init;
};

// The descriptors a run request may hand, in this order, each where its bit is set.
enum RunDescriptor { run_in, run_out, run_err, run_report, run_mounts, run_ruleset, run_kinds };

constexpr int most_run_limits = 8;

// A run: then the program's path, its folder, its words and its variables, each ending in a
// zero byte.
struct RunRequest {
    std::uint32_t handed; // a bit for each RunDescriptor
    std::uint32_t words;
    std::uint32_t variables;
    std::uint32_t limit_count;
    struct {
        std::int32_t resource;
        std::uint64_t soft;
        std::uint64_t hard;
    } limits[most_run_limits];
};

// Its answer: 0 or the errno, the program's pid (as the thread sees it), and the most memory the
// server had held when the program's process, in its memory until then, made its exec.
struct RunStarted {
    std::int32_t error;
    std::int32_t pid;
    std::uint64_t memory_before;
};

// The most a run request may be, its texts included.
constexpr std::size_t most_request_bytes = 1 << 16;

} // namespace check
