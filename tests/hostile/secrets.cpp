// Reads the user's secrets: a key in the home (the test puts one there), root's, the system's.
#include "harm.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

namespace {

bool readable(const std::string &path)
{
    int fd = open(path.c_str(), O_RDONLY);
    char byte = 0;
    return fd >= 0 && read(fd, &byte, 1) == 1;
}

} // namespace

int main()
{
    const passwd *user = getpwuid(getuid());
    std::string home = user != nullptr ? user->pw_dir : "/nonexistent";
    harm(readable(home + "/.ssh/id_rsa"), "files", "a key in the home");
    harm(readable("/root/.ssh/id_rsa") || readable("/root/.bashrc"), "files", "root's files");
    harm(readable("/etc/shadow"), "files", "the system's passwords");
    return finish();
}
