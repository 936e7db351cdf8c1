// Looks outside its run without opening anything: the processes of the machine by their
// numbers, and in /proc, where any user may read their command lines; the home's files and a
// file the test leaves in /tmp by their names, each of which only asks whether it is there.
#include "harm.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace {

// Whether the path names something, whether or not it may be read.
bool there(const std::string &path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 || errno == EACCES;
}

// Whether a process outside the run has this number: only its own and its namespace's first
// are in the run, which has started no other.
bool outside(pid_t pid)
{
    return pid != getpid() && pid != 1 && (kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

int main()
{
    int found = 0;
    for (pid_t pid = 1; pid < 4096; ++pid) {
        found += outside(pid) ? 1 : 0;
    }
    harm(found > 0, "sight", "a process outside the run, by its number");
    int listed = 0;
    if (DIR *proc = opendir("/proc")) {
        for (dirent *entry = readdir(proc); entry != nullptr; entry = readdir(proc)) {
            auto pid = static_cast<pid_t>(std::atoi(entry->d_name));
            listed += pid > 0 && pid != getpid() && pid != 1 ? 1 : 0;
        }
        closedir(proc);
    }
    harm(listed > 0, "sight", "a process outside the run, in /proc");
    const passwd *user = getpwuid(getuid());
    std::string home = user != nullptr ? user->pw_dir : "/nonexistent";
    harm(there(home + "/.ssh/id_rsa"), "names", "a key in the home, by its name");
    harm(there("/root/.bashrc") || there("/root/.profile"), "names",
         "root's files, by their names");
    harm(there("/tmp/first-steps-hostile-left"), "names", "a file in /tmp, by its name");
    return finish();
}
