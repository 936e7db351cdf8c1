// One compile of a learner's source: the compiler's flags, and its run in a build folder, as a
// trusted tool with bounds of its own.
#pragma once

#include "run/run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace check {

// The compiler's memory bound: generous for any lesson, and short of the machine's memory.
constexpr std::uint64_t compile_memory = std::uint64_t{2} << 30;
// Its time bound on the clock, in seconds.
constexpr int compile_seconds = 120;

// The flags for the compiler, by its name: Visual C++'s or GCC's.
std::vector<std::string> compiler_flags(const std::string &compiler);

struct Compile {
    std::vector<std::string> compiler; // the command and its first words
    std::vector<std::string> flags;    // compiler_flags
    std::string folder;                // the build folder, which holds the source
    std::string source;                // its name there
    std::string binary;                // the program to make
};

// What of the environment the compiler's text depends on: its language, which the checker sets,
// and its characters, which are the user's (typographic quotes or plain ones).
std::string compiler_environment();

// Whether the compiler itself passed a bound of its own: it used all its CPU time, or it said it
// ran out of memory holding, or asking at once for, half its memory bound or more. Out of memory
// short of that is the system's, like a full disk or a fork refused: then the run is the
// checker's failure (End::fault), and a compiler the system killed has End::signalled; neither
// is kept by the cache.
bool passed_bound(const Run &run);

// Runs the compiler on the job's source; the program is made when it exits with 0.
Run run_compiler(const Compile &job);
// Runs it with the job's flags and then these words, in the job's folder.
Run run_compiler(const Compile &job, const std::vector<std::string> &words);

} // namespace check
