// A greeting that ends with status -1.
#include <cstdio>

int main()
{
    std::printf("Hello World");
    return -1;
}
