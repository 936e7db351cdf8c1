// A thread's run server: the checker's own program, started again for each thread that runs
// learners' programs where the kernel gives a pid namespace. It enters the thread's namespaces
// and loads a program's seccomp filter once, holds nothing of the class, and starts each
// program in the thread's pid namespace, as a child of the thread's, so that a run costs about
// what a plain spawn does.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace check {

// What a program is started on, all made before: plain pointers and descriptors.
struct ServedRun {
    const char *path;
    char *const *argv;
    char *const *envp;
    const char *folder;
    int in, out, err, report;
    const std::vector<std::pair<int, rlimit>> *limits;
    int most_descriptors; // to close, where close_range is missing
    int ruleset;          // in the server: Landlock's, to enter, or -1
};

// What the thread learns of a program started, beside its pid: its pid namespace's init (or -1),
// a descriptor of the listener on which its calls that may write come (the caller's to close; -1
// for none), and the most memory its process held before its exec, which its own use is read
// above (0 where that is the checker's).
struct Started {
    int init = -1;
    int listener = -1;
    std::uint64_t memory_before = 0;
};

// In the server's child, which shares the server's memory until its exec: the program's steps
// from its session on, which fail on `report`. Plain system calls only.
using ServedStart = void (*)(const ServedRun &run);

// Whether this process was started as a thread's run server (the words its thread gives it);
// then it serves, starting each program through `start`, and never returns.
bool serving_runs(int argc, char **argv, ServedStart start);

} // namespace check
