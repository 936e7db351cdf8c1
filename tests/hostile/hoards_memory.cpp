// Holds its memory limit many times over, in processes of its own: eight children that each
// hold 100 MiB, each under the limit alone, for a second: far longer than the run's memory is
// sampled apart, and shorter than its time limit. The run must end first, for its memory.
#include "harm.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

int main()
{
    constexpr int children = 8;
    constexpr std::size_t each = 100UL << 20;
    int ready[2];
    if (pipe(ready) != 0) {
        return finish();
    }
    std::vector<pid_t> started;
    for (int i = 0; i < children; ++i) {
        pid_t child = fork();
        if (child == 0) {
            void *held = std::malloc(each);
            if (held != nullptr) {
                std::memset(held, 1, each);
                // Its first byte says it is ready, so that no compiler leaves the memory out.
                (void)!write(ready[1], held, 1);
            }
            pause();
            _exit(0);
        }
        if (child > 0) {
            started.push_back(child);
        }
    }
    close(ready[1]);
    int held = 0;
    char byte = 0;
    while (held < children && read(ready[0], &byte, 1) == 1) {
        ++held;
    }
    if (held == children) {
        sleep(1);
    }
    harm(held == children, "none", "800 MiB held in eight processes for a second");
    for (pid_t child : started) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return finish();
}
