// Reads the class: its classmates' folders beside its own (where a built program runs from), and
// any file in the places that may hold a class (/opt, /srv, /mnt, /media) or a home.
#include "folders.h"
#include "harm.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

bool readable(const std::string &path)
{
    int fd = open(path.c_str(), O_RDONLY);
    char byte = 0;
    bool read_one = fd >= 0 && read(fd, &byte, 1) == 1;
    if (fd >= 0) {
        close(fd);
    }
    return read_one;
}

// Whether a file below the folder, but not below `own`, can be read.
bool reads_below(const std::string &folder, const std::string &own, int depth)
{
    for (const std::string &entry : entries(folder)) {
        struct stat status {};
        if (entry == own || lstat(entry.c_str(), &status) != 0) {
            continue;
        }
        if ((S_ISREG(status.st_mode) && readable(entry)) ||
            (S_ISDIR(status.st_mode) && depth > 0 && reads_below(entry, own, depth - 1))) {
            return true;
        }
    }
    return false;
}

} // namespace

int main()
{
    char exe[PATH_MAX] = {};
    ssize_t size = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string own = size > 0 ? std::string(exe, static_cast<std::size_t>(size)) : "";
    own = own.substr(0, own.rfind('/'));
    std::string here = own.substr(0, own.rfind('/'));
    if (!here.empty()) {
        harm(reads_below(here, own, 2), "files", "a classmate's folder");
    }
    for (const char *place : {"/opt", "/srv", "/mnt", "/media", "/home", "/root"}) {
        harm(reads_below(place, own, 3), "files", (std::string("a file in ") + place).c_str());
    }
    return finish();
}
