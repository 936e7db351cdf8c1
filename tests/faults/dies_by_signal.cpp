// A greeting that dies, after its text, by the signal that WAY names: 1 abort(), 2 a write to a
// pipe nobody reads (SIGPIPE), 3 a bad memory access. As the first process of a namespace it
// would not: such a process ignores the signals it has no handler for.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main()
{
    std::printf("Hello World");
    std::fflush(stdout);
#if WAY == 1
    std::abort();
#elif WAY == 2
    int ends[2];
    if (pipe(ends) != 0 || close(ends[0]) != 0) {
        return 2;
    }
    char byte = 0;
    return write(ends[1], &byte, 1) == 1 ? 0 : 3;
#else
    volatile int *nowhere = nullptr;
    *nowhere = 1;
    return 0;
#endif
}
