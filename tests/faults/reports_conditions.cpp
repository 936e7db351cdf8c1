// A greeting that, started on a terminal, writes instead what it was started with: its
// environment and its limits on open files, file size and core files. Anywhere else it greets,
// so that the run on a terminal, and only it, is wrong and shown.
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

// NOLINTNEXTLINE(readability-redundant-declaration,cppcoreguidelines-avoid-non-const-global-variables)
extern char **environ; // the C library's, which not every unistd.h declares

namespace {

void limit(const char *name, int resource)
{
    rlimit value{};
    if (getrlimit(resource, &value) != 0) {
        std::printf("%s=unknown\n", name);
    } else {
        std::printf("%s=%llu:%llu\n", name, static_cast<unsigned long long>(value.rlim_cur),
                    static_cast<unsigned long long>(value.rlim_max));
    }
}

} // namespace

int main()
{
    if (isatty(0) == 0) {
        std::printf("Hello World");
        return 0;
    }
    std::printf("environ=");
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a C array, ended by null
    for (char **variable = environ; *variable != nullptr; ++variable) {
        std::printf("%s;", *variable);
    }
    std::printf("\n");
    limit("RLIMIT_NOFILE", RLIMIT_NOFILE);
    limit("RLIMIT_FSIZE", RLIMIT_FSIZE);
    limit("RLIMIT_CORE", RLIMIT_CORE);
    return 0;
}
