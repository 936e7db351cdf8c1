// Runs one program as an untrusted process: in an empty folder of its own, with an empty
// environment, bounded in time, CPU, file size and output, and with every process it started
// ended when the run ends. The limits guard against mistakes, not against malice.
#pragma once

#include "table.h"

#include <cstddef>
#include <string>
#include <vector>

namespace check {

struct Limits {
    double seconds = 2;                   // on the clock; the CPU gets as long, rounded up
    std::size_t output_bytes = 64 * 1024; // on either stream: past it, the run is stopped
    unsigned long file_bytes = 16UL << 20;
};

struct Launch {
    std::vector<std::string> command; // the program (or its emulator) and its arguments
    Input input = Input::null;
    Output output = Output::pipe;
    Limits limits;
    // Else an empty one: an emulator that needs variables sets them itself (`env NAME=VALUE`).
    bool inherit_environment = false; // for a trusted tool such as the compiler
    std::string folder; // where it runs; empty for a new, empty one, removed afterwards
};

enum class End { exited, signalled, crashed, timed_out, output_limit, not_started };

struct Run {
    End end = End::not_started;
    int code =
        0; // the exit status, the signal or exception, or the errno that kept it from starting
    std::string out; // at most the output limit of each
    std::string err;
};

Run run(const Launch &launch);

// Whether this system can give a program such an input or output: a pseudo-terminal, and
// /dev/full, are not everywhere.
bool available(Input input);
bool available(Output output);

// The compiler for a learner's sources, as a command line: $CXX, or else the system's usual one.
std::string default_compiler();

// What else differs by platform: the arguments as UTF-8, whether standard output is a terminal
// (where colour shows), the user's own language where no locale variable says it, and a console
// that shows UTF-8 while a Console lives.
std::vector<std::string> arguments(int argc, char **argv);
bool output_is_terminal();
bool user_language_is_portuguese();
class Console {
  public:
    Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;
    ~Console(); // NOLINT(performance-trivially-destructible): not on Windows

  private:
    [[maybe_unused]] unsigned previous_ = 0; // the code page to restore, on Windows
};

// A new, empty folder under the system's temporary one, removed with all it holds at the end;
// its path is empty when it could not be made.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    ~TempFolder();
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

} // namespace check
