// A greeting whose text has no closing quote.
#include <cstdio>

int main()
{
    std::printf("Hello World);
    return 0;
}
