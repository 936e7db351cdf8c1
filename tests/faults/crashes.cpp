// Logical results cut short by a division by zero, after the first line.
#include <cstdio>

int main()
{
    volatile int zero = 0; // volatile, so that the division is really made, when it runs
    std::printf("E:\n");
    std::fflush(stdout);
    std::printf("%d \n", 6 / zero);
    std::printf("Ou:\n1 \nNao:\n0\n");
    return 0;
}
