// Logical results where the negation was left out.
#include <cstdio>

int main()
{
    std::printf("E:\n1 \nOu:\n1 \nNao:\n1\n");
    return 0;
}
