// A greeting that ends its text with /n for a line end.
#include <cstdio>

int main()
{
    std::printf("Hello World/n");
    return 0;
}
