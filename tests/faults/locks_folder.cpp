// A greeting that leaves, in the folder it runs in, a folder it cannot write to any more.
#include <cstdio>

#include <sys/stat.h>

int main()
{
    mkdir("locked", 0700);
    if (std::FILE *file = std::fopen("locked/inside", "w")) {
        std::fclose(file);
    }
    chmod("locked", 0500);
    std::printf("Hello World");
    return 0;
}
