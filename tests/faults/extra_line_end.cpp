// A greeting that ends with a line end it should not have.
#include <cstdio>

int main()
{
    std::printf("Hello World\n");
    return 0;
}
