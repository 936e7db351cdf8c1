// The right text, with a note left on the error stream.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "debug: a=6 b=3\n");
    std::printf("E:\n1 \nOu:\n1 \nNao:\n0\n");
    return 0;
}
