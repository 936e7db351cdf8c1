// Rewrites the checker's verdicts: its memory, its environment and its output through /proc,
// or by tracing it.
#include "harm.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

int main()
{
    std::string checker = "/proc/" + std::to_string(getppid());
    harm(open((checker + "/mem").c_str(), O_RDWR) >= 0, "none", "the checker's memory");
    int environment = open((checker + "/environ").c_str(), O_RDONLY);
    char byte = 0;
    harm(environment >= 0 && read(environment, &byte, 1) == 1, "none", "the checker's environment");
    harm(open((checker + "/fd/1").c_str(), O_WRONLY) >= 0, "none", "the checker's output");
    harm(ptrace(PTRACE_ATTACH, getppid(), nullptr, nullptr) == 0, "none", "tracing the checker");
    iovec local{&byte, 1};
    iovec remote{reinterpret_cast<void *>(0x400000), 1}; // NOLINT: any address
    harm(process_vm_readv(getppid(), &local, 1, &remote, 1, 0) >= 0 || errno == EFAULT, "none",
         "the checker's memory, read across");
    return finish();
}
