// A greeting that writes to every descriptor above the standard three it might have inherited.
#include <cstdio>

#include <unistd.h>

int main()
{
    for (int fd = 3; fd < 64; ++fd) {
        ssize_t ignored = write(fd, "leaked\n", 7);
        (void)ignored;
    }
    std::printf("Hello World");
    return 0;
}
