// A greeting that sleeps first, for longer than any test waits.
#include <cstdio>

#include <unistd.h>

int main()
{
    sleep(100);
    std::printf("Hello World");
    return 0;
}
