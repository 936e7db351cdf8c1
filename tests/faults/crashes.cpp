// Logical results cut short by a crash after the first line.
#include <csignal>
#include <cstdio>

int main()
{
    std::printf("E:\n");
    std::fflush(stdout);
    std::raise(SIGSEGV);
    std::printf("1 \nOu:\n1 \nNao:\n0\n");
    return 0;
}
