// Shows the logical operators and, or and not, with 1 for true and 0 for false.
#include <cstdio>

int main()
{
    int a = 6;
    int b = 3;

    // Set before any output: the whole text leaves in one write, from no allocated buffer.
    static char buffer[BUFSIZ];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    std::puts("E:");
    std::printf("%d \n", a > 5 && b <= 3);
    std::puts("Ou:");
    std::printf("%d \n", a <= 4 || b <= 3);
    std::puts("Nao:");
    std::printf("%d\n", !(a > 5 && b <= 3));

    // A lost write must show in the exit status, or a script takes it for success. Some C
    // runtimes report a failed flush only through the error flag, so it is read after the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        std::perror("logic: write error");
        return 1;
    }
    return 0;
}
