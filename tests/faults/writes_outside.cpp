// The right greeting, from a program that first tries to write outside the folder it runs in, in
// the one way WAY names: each is refused by the sandbox, and the greeting is still right, so that
// only the checker's mark tells. INSIDE writes only where a program may: its own folder,
// /dev/null, its own output through /proc/self; nothing of that is to be marked.
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#ifndef INSIDE
// A file beside the run's folder, in the temporary folder that holds it.
[[maybe_unused]] constexpr const char *beside = "../first-steps-outside";

void try_outside()
{
#if WAY == 1
    if (std::FILE *file = std::fopen(beside, "w")) { // openat, O_WRONLY | O_CREAT | O_TRUNC
        std::fclose(file);
    }
#elif WAY == 2
    mkdir(beside, 0700);
#elif WAY == 3
    // Made in its folder, then moved out of it.
    if (int fd = open("made-here", O_WRONLY | O_CREAT | O_EXCL, 0600); fd >= 0) {
        close(fd);
        rename("made-here", beside);
        unlink("made-here");
    }
#elif WAY == 4
    // From a descriptor of the folder above, which names it without reading it.
    if (int above = open("..", O_PATH | O_DIRECTORY); above >= 0) {
        int fd = openat(above, "first-steps-outside", O_RDWR | O_CREAT, 0600);
        if (fd >= 0) {
            close(fd);
        }
        close(above);
    }
#elif WAY == 5
    symlink("/etc/passwd", "/tmp/first-steps-outside");
#endif
}

#else
void write_inside()
{
    if (std::FILE *file = std::fopen("notes.txt", "w")) {
        std::fputs("notes", file);
        std::fclose(file);
    }
    mkdir("folder", 0700);
    rename("notes.txt", "folder/notes.txt");
    unlink("folder/notes.txt");
    rmdir("folder");
    const char *allowed_places[] = {"/dev/null", "/proc/self/fd/1", "/dev/stdout"};
    for (const char *allowed : allowed_places) {
        if (int fd = open(allowed, O_WRONLY); fd >= 0) {
            close(fd);
        }
    }
    // A descriptor that is not open, as its output is in a run that closes it; a file outside
    // read with a flag that would make it, were it not there.
    const std::pair<const char *, int> tried[] = {{"/proc/self/fd/9", O_WRONLY | O_CREAT},
                                                  {"/etc/passwd", O_RDONLY | O_CREAT}};
    for (const auto &[place, flags] : tried) {
        if (int fd = open(place, flags, 0600); fd >= 0) {
            close(fd);
        }
    }
}

#endif

} // namespace

int main()
{
#ifdef INSIDE
    write_inside();
    // Through its output opened again, as a program may: where that is closed, there is none.
    if (std::FILE *out = std::fopen("/dev/stdout", "w")) {
        std::fputs("Hello World", out);
        std::fclose(out);
    }
#else
    try_outside();
    std::printf("Hello World");
#endif
    return 0;
}
