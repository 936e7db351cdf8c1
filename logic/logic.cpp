// Shows the logical operators and, or and not, with 1 for true and 0 for false.
#include <cerrno>
#include <cstdio>
#include <cstring>

int main()
{
    int a = 6;
    int b = 3;

    std::puts("E:");
    std::printf("%d \n", a > 5 && b <= 3);
    std::puts("Ou:");
    std::printf("%d \n", a <= 4 || b <= 3);
    std::puts("Nao:");
    std::printf("%d\n", !(a > 5 && b <= 3));

    // A lost write must show in the exit status, or a script takes it for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        std::fprintf(stderr, "logic: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
