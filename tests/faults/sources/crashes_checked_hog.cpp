// Crashes; but built again with the compiler's checks, which it tells by their variables, it
// holds ever more memory instead: that run must be bounded as the first one was.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main()
{
    if (std::getenv("ASAN_OPTIONS") != nullptr) {
        for (;;) {
            void *block = std::malloc(1 << 20);
            if (block != nullptr) {
                std::memset(block, 1, 1 << 20);
            }
        }
    }
    std::printf("Hello");
    std::fflush(stdout);
    volatile int *nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
