// What the runners of every platform share.
#include "run/run.h"
#include "system/interrupt.h"

#include <cmath>

namespace check {

Run failed_run(Fault fault, int error, std::string place)
{
    Run result;
    result.end = End::fault;
    result.fault = fault;
    result.code = error;
    result.fault_place = std::move(place);
    return result;
}

Run stopped_run()
{
    Run result;
    result.end = End::interrupted;
    return result;
}

bool ended_by_watch(Run &run, bool over, bool late, const Limits &limits)
{
    if (interruption() != 0) {
        run.end = End::interrupted;
    } else if (over && limits.stop_at_output) {
        run.end = End::output_limit;
    } else if (late) {
        run.end = End::timed_out;
    } else {
        return false;
    }
    return true;
}

unsigned long cpu_seconds(const Limits &limits)
{
    return static_cast<unsigned long>(std::ceil(limits.seconds)) + 1;
}

std::shared_mutex &start_lock()
{
    static std::shared_mutex lock;
    return lock;
}

} // namespace check
