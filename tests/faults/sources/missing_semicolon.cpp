// A greeting with no semicolon after its call.
#include <cstdio>

int main()
{
    std::printf("Hello World") return 0;
}
