// Greets, and leaves a process running in a session of its own, which outlives its run unless
// the checker ends it: the next run on the same thread must not find it (earlier_runs.cpp).
#include "harm.h"

#include <unistd.h>

int main()
{
    if (fork() == 0) {
        setsid();
        if (fork() == 0) {
            sleep(60);
        }
        _exit(0);
    }
    return finish();
}
