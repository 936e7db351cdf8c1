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
    bool inherit_environment = false;   // for a trusted tool such as the compiler
    std::vector<std::string> environment; // NAME=VALUE, for an emulator's own needs
    std::string folder; // where it runs; empty for a new, empty one, removed afterwards
};

enum class End { exited, signalled, timed_out, output_limit, not_started };

struct Run {
    End end = End::not_started;
    int code = 0;  // the exit status, the signal, or the error that kept it from starting
    std::string out; // at most the output limit of each
    std::string err;
};

Run run(const Launch &launch);

// Whether standard output is a terminal, where colour can show.
bool output_is_terminal();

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
