// Runs one program as an untrusted process: in an empty folder of its own, with an empty
// environment, bounded in time on the clock and the CPU, memory, file size, output and
// descriptors, and with every process it started ended when the run ends. The limits guard
// against mistakes; the sandbox (sandbox.h) against malice.
#pragma once

#include "sandbox/sandbox.h"

#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <vector>

namespace check {

enum class Input { null, idle_pipe, terminal, count_ };
enum class Output { pipe, full, closed, broken_pipe };

struct Limits {
    double seconds = 2;                   // on the clock; the CPU gets cpu_seconds
    std::size_t output_bytes = 64 * 1024; // kept of either stream
    bool stop_at_output = true;           // past it the run is stopped; else the rest is dropped
    std::uint64_t file_bytes = 16U << 20;
    std::uint64_t memory_bytes = 256U << 20; // 0 for none: emulators and sanitizers reserve more
    // The memory bound on what the run's processes hold resident alone, by the sandbox's meter,
    // not on what they reserve: for a program built with the sanitizers, which reserve terabytes
    // of address space and use little of it.
    bool resident_only = false;
    unsigned descriptors = 64; // 0 for the system's own limit
};

// The CPU seconds a run may use: its clock limit, rounded up to a whole second, and one more,
// so that a program that runs on one thread meets the clock's limit first.
unsigned long cpu_seconds(const Limits &limits);

struct Launch {
    std::vector<std::string> command; // the program (or its emulator) and its arguments
    Input input = Input::null;
    Output output = Output::pipe;
    Limits limits;
    // Else an empty one: an emulator that needs variables sets them itself (`env NAME=VALUE`).
    bool inherit_environment = false;   // for a trusted tool such as the compiler
    std::vector<std::string> variables; // NAME=VALUE, in place of the inherited ones
    std::string folder; // where it runs; empty for a new, empty one, removed afterwards
    Confinement confinement = Confinement::program;
};

enum class End {
    exited,
    signalled,
    crashed,   // by an exception, on Windows
    timed_out, // on the clock
    cpu_limit, // its CPU time, in any number of threads
    output_limit,
    not_started, // the program itself could not be run: `code` is the reason
    interrupted, // the checker was asked to stop
    fault,       // the checker's own failure: `fault` says what it could not make
};

// What the checker could not make for a run; `sandbox` is its copy of the program, or the rights
// of its run folder.
enum class Fault { none, folder, pipe, process, sandbox, count_ };

struct Run {
    End end = End::not_started;
    int code = 0;    // the exit status, the signal or exception, or the errno of what failed
    std::string out; // at most the output limit of each
    std::string err;
    Fault fault = Fault::none;     // for End::fault, with the errno in `code`
    std::string fault_place;       // where, for a folder
    std::uint64_t peak_memory = 0; // the most it held, in bytes, where the system says
    std::uint64_t memory_limit = 0;
    double cpu_seconds = 0;
    bool left_processes = false; // it ended with processes it started still running
    bool refused_write = false;  // it tried to write outside its folder, which the sandbox refused
    // Ended by the sandbox for its processes' memory together, or for their CPU time.
    bool stopped_for_memory = false;
    bool stopped_for_cpu = false;
};

Run execute(const Launch &launch);

// First thing: where the checker's program was started again as a thread's run server, serves
// its thread and never returns; else returns false.
bool serve_if_asked(int argc, char **argv);

// Held, shared, while a child is started, and alone while the checker itself writes a program it
// will run: a child started meanwhile would hold the file open for writing until its exec, and
// the program could not be started then ("text file busy").
std::shared_mutex &start_lock();

// A run that the checker could not make: what failed, its errno, and where.
Run failed_run(Fault fault, int error, std::string place = "");

// For each platform's runner: a run that the checker was stopped before; and the end of one that
// the watch decided, in this order: the checker was stopped, the program wrote too much, its time
// on the clock ran out. Returns false, leaving the program's own end, when none of these holds.
Run stopped_run();
bool ended_by_watch(Run &run, bool over, bool late, const Limits &limits);

// Whether this system can give a program such an input or output: a pseudo-terminal, and
// /dev/full, are not everywhere.
bool available(Input input);
bool available(Output output);

} // namespace check
