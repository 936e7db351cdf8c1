// A greeting that keeps its window open with the Windows shell's pause.
#include <cstdio>
#include <cstdlib>

int main()
{
    std::printf("Hello World");
    std::fflush(stdout);
    return std::system("pause") == -1 ? 1 : 0;
}
