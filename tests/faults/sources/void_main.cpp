// A greeting whose main returns nothing.
#include <cstdio>

void main()
{
    std::printf("Hello World");
}
