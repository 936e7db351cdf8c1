// A greeting that never greets: four children each hold 40 MiB, under a 64 MiB memory limit
// alone and far over it together, until they are ended. Only the sandbox's bound on the run as
// a whole ends it before its time limit.
#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main()
{
    constexpr int children = 4;
    constexpr std::size_t each = 40UL << 20;
    for (int i = 0; i < children; ++i) {
        if (fork() == 0) {
            break;
        }
    }
    void *held = std::malloc(each);
    if (held != nullptr) {
        std::memset(held, 1, each);
        asm volatile("" : : "r"(held) : "memory"); // so that no compiler leaves the memory out
    }
    for (;;) {
        pause();
    }
}
