// Shows the smallest console program: one text, with no line end.
#include <cstdio>

int main()
{
    // Set before any output: the whole text leaves in one write, from no allocated buffer.
    static char buffer[BUFSIZ];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    std::printf("Hello World");

    // A lost write must show in the exit status, or a script takes it for success. Some C
    // runtimes report a failed flush only through the error flag, so it is read after the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        std::perror("greeting: write error");
        return 1;
    }
    return 0;
}
