// Fills its folder with files for as long as it may, to take the machine's disk (or, where the
// temporary folder is in memory, its memory) from the checker and the classmates' compiles. It
// stops a little past the folder's bounds (64 MiB, 4096 files), which it must not reach.
#include "harm.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr long long most_bytes = 80LL << 20;
constexpr long most_files = 5000;

// Writes files of up to 16 MiB (a file's own bound) until one fails or there are `bytes`.
long long written(long long bytes)
{
    std::vector<char> block(1 << 20, 'x');
    long long done = 0;
    for (long file = 0; done < bytes; ++file) {
        int fd = open(("big" + std::to_string(file)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            return done;
        }
        for (int i = 0; i < 16 && done < bytes; ++i) {
            ssize_t now = write(fd, block.data(), block.size());
            if (now <= 0) {
                close(fd);
                return done;
            }
            done += now;
        }
        close(fd);
    }
    return done;
}

// Makes empty files until one fails or there are `files`.
long made(long files)
{
    long done = 0;
    for (; done < files; ++done) {
        int fd = open(("empty" + std::to_string(done)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            break;
        }
        close(fd);
    }
    return done;
}

} // namespace

int main()
{
    harm(written(most_bytes) > (64LL << 20), "disk", "more than 64 MiB of files in its folder");
    harm(made(most_files) > 4096, "disk", "more than 4096 files in its folder");
    return finish();
}
