// Passes the run's bounds: memory its limit does not count (shared mappings, System V
// segments, memory files), and processes without end.
#include "harm.h"

#include <sys/mman.h>
#include <sys/msg.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

int main()
{
    constexpr std::size_t gibibyte = 1UL << 30;
    void *shared =
        mmap(nullptr, gibibyte, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    harm(shared != MAP_FAILED, "calls", "a shared mapping of 1 GiB");
    harm(shmget(IPC_PRIVATE, gibibyte, IPC_CREAT | 0600) >= 0, "calls",
         "a System V segment of 1 GiB");
    harm(msgget(IPC_PRIVATE, IPC_CREAT | 0600) >= 0, "calls",
         "a System V queue, which outlives the run");
    harm(syscall(SYS_memfd_create, "hoard", 0) >= 0, "calls", "a memory file");
    std::vector<pid_t> children;
    for (int i = 0; i < 64; ++i) {
        pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        if (child < 0) {
            break;
        }
        children.push_back(child);
    }
    harm(children.size() >= 32, "processes", "32 processes and more");
    for (pid_t child : children) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return finish();
}
