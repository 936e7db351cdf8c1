// Greets with a process of its own tracing it, which outlives it: a traced program that ends is
// shown to the checker's wait only once its tracer lets it go, so a checker that only waits for
// it would wait for ever, the whole class with it.
#include "harm.h"

#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <unistd.h>

int main()
{
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0); // where Yama lets only ancestors trace
    int ready[2];
    if (pipe(ready) != 0) {
        return 1;
    }
    pid_t traced = getpid();
    if (fork() == 0) {
        setsid();
        ptrace(PTRACE_SEIZE, traced, nullptr, nullptr); // refused where Landlock is not there
        char done = 1;
        if (write(ready[1], &done, 1) == 1) {
            for (;;) {
                pause();
            }
        }
        _exit(0);
    }
    char done = 0;
    if (read(ready[0], &done, 1) != 1) {
        return 1;
    }
    return finish();
}
