// Where the checker cannot see a run's processes, it counts nothing: each process's own limits
// are all there is (and on Windows the job object's, which count them all).
#include "sandbox/meter.h"

namespace check {

Meter::Meter(pid_t pid, std::uint64_t memory_bytes, double cpu_seconds)
    : pid_(pid), memory_bytes_(memory_bytes), cpu_seconds_(cpu_seconds)
{
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
bool Meter::over(std::chrono::steady_clock::time_point /*now*/)
{
    return false;
}

void Meter::sample() {}

} // namespace check
