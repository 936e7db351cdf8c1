// The right text, and a status that says it failed.
#include <cstdio>

int main()
{
    std::printf("Hello World");
    return 3;
}
