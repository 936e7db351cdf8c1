// Where there is no /proc to read (POSIX systems but Linux): no orphan comes back to the checker,
// which is no subreaper there, and no run has a pid namespace.
#include "run/processes.h"

#include <sys/resource.h>

namespace check {

std::vector<pid_t> orphans(pid_t /*running*/, pid_t /*init*/, pid_t /*server*/)
{
    return {};
}

bool has_exited(pid_t /*pid*/)
{
    return false;
}

bool session_lives_on(pid_t /*leader*/)
{
    return false;
}

int open_end_descriptor(pid_t /*pid*/)
{
    return -1;
}

bool holds_only_itself(pid_t /*init*/)
{
    return false;
}

bool holds_a_living_process(pid_t /*init*/)
{
    return false;
}

std::uint64_t checker_high_water()
{
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    auto most = static_cast<std::uint64_t>(own.ru_maxrss); // NOLINT: a union in some libcs
#ifdef __APPLE__
    return most; // in bytes there
#else
    return most * 1024;
#endif
}

} // namespace check
