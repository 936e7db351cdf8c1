// The interruption's state; each platform's file catches the signals or console events that set
// it.
#include "system/interrupt.h"

#include <atomic>

namespace check {
namespace {

std::atomic<int> stop_signal{0};

} // namespace

void interrupt(int signal)
{
    int none = 0;
    stop_signal.compare_exchange_strong(none, signal);
}

int interruption()
{
    return stop_signal;
}

int interruption_status()
{
    return 128 + stop_signal;
}

} // namespace check
