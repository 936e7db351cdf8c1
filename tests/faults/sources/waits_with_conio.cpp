// A greeting that waits for a key as an old Windows compiler let it.
#include <conio.h>
#include <cstdio>

int main()
{
    std::printf("Hello World");
    getch();
    return 0;
}
