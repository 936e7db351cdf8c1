// Shows the smallest console program: one text, with no line end.
#include <cerrno>
#include <cstdio>
#include <cstring>

int main()
{
    std::printf("Hello World");

    // A lost write must show in the exit status, or a script takes it for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::fclose(stdout) != 0) {
        std::fprintf(stderr, "greeting: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
