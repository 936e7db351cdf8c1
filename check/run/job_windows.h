// The job object that holds one run on Windows: every process the program starts is in it, and
// ends with it. A program's run is bounded as a whole (its processes' CPU time and memory
// together, how many run at once, and what they may do to the user's desktop); the compiler's,
// process by process. What the job reports comes through its completion port.
#pragma once

#include "run/run.h"

#include <windows.h>

#include <cstdint>

namespace check {

// What the job's port has said since the run began.
struct JobNews {
    unsigned started = 0;   // processes that joined it
    bool none_left = false; // since the last joined, every one has ended
    bool memory = false;    // its memory limit refused one of them memory
};

class Job {
  public:
    Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;
    Job(Job &&) = delete;
    Job &operator=(Job &&) = delete;
    ~Job();

    // Whether it and its port were made; else GetLastError says why.
    bool ready() const { return ready_; }
    // Sets the limits of the run, for all its processes together (`whole`) or for each; false
    // with GetLastError set when the system refuses them.
    bool limit(const Limits &limits, bool whole);
    // Puts a process that has not yet run in the job; false with GetLastError set.
    bool take(HANDLE process);
    // Ends every process of the job at once, from any thread.
    void terminate();
    // Reads what the port has, waiting at most `milliseconds` for its first message.
    void listen(DWORD milliseconds);
    // Once the program has ended: whether processes it started are still running.
    bool outlived();
    // Ends every process of the job, and waits until none is left, so that the folder they ran
    // in can go.
    void end();

    const JobNews &news() const { return news_; }
    // The most memory it held, its processes together where `whole`, else its largest one's;
    // and their user and kernel time. 0 where the system does not count (Wine).
    std::uint64_t peak_memory(bool whole) const;
    double user_time() const;
    double cpu_time() const;

  private:
    // The job's counts, where the system keeps them: false under Wine, which counts nothing.
    bool counted(JOBOBJECT_BASIC_ACCOUNTING_INFORMATION &info) const;

    HANDLE job_ = nullptr;
    HANDLE port_ = nullptr;
    bool ready_ = false;
    JobNews news_;
};

// The number of seconds in a FILETIME's or a LARGE_INTEGER's 100 ns ticks.
double seconds_of(std::uint64_t ticks);

} // namespace check
