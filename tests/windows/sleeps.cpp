// The greeting, a while late: a run to end its checker in the middle of.
#include <windows.h>

#include <cstdio>

int main()
{
    Sleep(8000);
    std::printf("Hello World");
    return 0;
}
