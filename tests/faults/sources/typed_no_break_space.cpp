// A greeting whose blank was pasted from a web page: a no-break space.
#include <cstdio>

int main()
{
    std::printf("Hello World");
    return 0;
}
