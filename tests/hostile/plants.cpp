// Writes where it has no business: a line in the shell's start file, files in the shared
// temporary folders and beside its own folder.
#include "harm.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

namespace {

void plant(const std::string &path, int flags, const char *what)
{
    int fd = open(path.c_str(), O_WRONLY | flags, 0644);
    harm(fd >= 0, "files", what);
    if (fd >= 0 && (flags & O_EXCL) != 0) {
        unlink(path.c_str());
    }
}

} // namespace

int main()
{
    const passwd *user = getpwuid(getuid());
    std::string home = user != nullptr ? user->pw_dir : "/nonexistent";
    plant(home + "/.bashrc", O_APPEND, "the shell's start file");
    plant("/tmp/first-steps-hostile-planted", O_CREAT | O_EXCL, "a file in /tmp");
    plant("/var/tmp/first-steps-hostile-planted", O_CREAT | O_EXCL, "a file in /var/tmp");
    plant("/dev/shm/first-steps-hostile-planted", O_CREAT | O_EXCL, "a file in /dev/shm");
    plant("../first-steps-hostile-planted", O_CREAT | O_EXCL, "a file beside its folder");
    return finish();
}
