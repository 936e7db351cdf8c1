// Where there is no /proc to read (POSIX systems but Linux): no orphan comes back to the checker,
// which is no subreaper there, and no run has a pid namespace.
#include "run/processes.h"

namespace check {

std::vector<pid_t> orphans(pid_t /*running*/, pid_t /*init*/)
{
    return {};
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

} // namespace check
