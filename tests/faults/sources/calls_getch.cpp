// A greeting that waits for a key with getch, and no header for it.
#include <cstdio>

int main()
{
    std::printf("Hello World");
    getch();
    return 0;
}
