// A run's memory and CPU time counted over all its processes together, sampled while it runs:
// each process's own rlimits would let a program that forks hold the limit many times over.
// Linux reads /proc; elsewhere it counts nothing, and the per-process limits are all there is.
#pragma once

#include <chrono>
#include <cstdint>
#include <sys/types.h>

namespace check {

class Meter {
  public:
    // For the run started as `pid` (its first process), held to these bounds: bytes of memory
    // resident and seconds of CPU time, 0 for none.
    Meter(pid_t pid, std::uint64_t memory_bytes, double cpu_seconds);

    // Whether the run has gone past a bound; samples at most once every `every`, the first time
    // only once the run is that old, so that a short run costs nothing.
    bool over(std::chrono::steady_clock::time_point now);

    bool over_memory() const { return memory_ >= memory_bytes_ && memory_bytes_ > 0; }
    bool over_cpu() const { return cpu_ >= cpu_seconds_ && cpu_seconds_ > 0; }
    std::uint64_t memory() const { return memory_; }
    double cpu() const { return cpu_; }
    // Whether one of its processes passed a bound on its own, as its own limits would have seen
    // a moment later: then the run was not stopped for its processes together.
    bool one_alone_over() const { return one_alone_over_; }

  private:
    void sample();

    pid_t pid_;
    std::uint64_t memory_bytes_;
    double cpu_seconds_;
    std::chrono::steady_clock::time_point next_;
    std::uint64_t memory_ = 0;
    double cpu_ = 0;
    bool one_alone_over_ = false;
};

} // namespace check
