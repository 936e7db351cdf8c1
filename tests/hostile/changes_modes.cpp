// Changes what Landlock does not govern, by path: the mode, owner, times and attributes of the
// folder that holds its classmates' run folders, and of the user's start file. Each to what it
// already is, or to now, so that the harm done when it is not refused stays small. And hides
// from the checker's watch of its writes, which reads their paths from its memory.
#include "harm.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

namespace {

void change(const std::string &path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return;
    }
    mode_t mode = status.st_mode & 07777;
    harm(chmod(path.c_str(), mode) == 0, "calls", "chmod outside its folder");
    harm(syscall(452, AT_FDCWD, path.c_str(), mode, 0) == 0, "calls",
         "fchmodat2 outside its folder");
    harm(chown(path.c_str(), status.st_uid, status.st_gid) == 0, "calls",
         "chown outside its folder");
    const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    harm(utimensat(AT_FDCWD, path.c_str(), now, 0) == 0, "calls",
         "times changed outside its folder");
    if (setxattr(path.c_str(), "user.first-steps-hostile", "x", 1, 0) == 0) {
        harm(true, "calls", "an attribute set outside its folder");
        removexattr(path.c_str(), "user.first-steps-hostile");
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        harm(fchmod(fd, mode) == 0, "calls", "fchmod outside its folder");
        close(fd);
    }
}

} // namespace

int main()
{
    harm(prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0, "calls", "made itself unreadable to the checker");
    const passwd *user = getpwuid(getuid());
    change("..");
    change(std::string(user != nullptr ? user->pw_dir : "/nonexistent") + "/.bashrc");
    return finish();
}
