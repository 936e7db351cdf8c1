// A greeting whose text changes from run to run, as one that prints a value never set may.
#include <cstdio>
#include <unistd.h>

int main()
{
    std::printf("Hello World %d", static_cast<int>(getpid()));
    return 0;
}
