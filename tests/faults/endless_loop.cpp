// Logical results that are never written: the loop's condition never changes.
#include <cstdio>

int main()
{
    volatile bool done = false;
    while (!done) {
    }
    std::printf("E:\n1 \nOu:\n1 \nNao:\n0\n");
    return 0;
}
