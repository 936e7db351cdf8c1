// The unprivileged user that a checker started as root runs its programs as, and the copies of
// programs that user could not reach, made once in a folder of root's that it may read.
#include "sandbox/sandbox_linux.h"

#include "system/platform.h"
#include "system/process_posix.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace check {

// Raw system calls, since glibc's own would signal every thread of the parent that the vfork
// child shares memory with.
int become_other_user()
{
    if (!is_root()) {
        return 0;
    }
    if (syscall(SYS_setgroups, 0, nullptr) != 0 ||
        syscall(SYS_setresgid, other_user, other_user, other_user) != 0 ||
        syscall(SYS_setresuid, other_user, other_user, other_user) != 0) {
        return errno;
    }
    return 0;
}

bool runs_as_other_user()
{
    return is_root() && sandbox_mode() != SandboxMode::off;
}

void give_to_other_user(int fd)
{
    // Where it cannot, the program keeps its streams, as the descriptors it was given.
    if (fd >= 0 && runs_as_other_user() && fchown(fd, other_user, other_user) != 0) {
        return;
    }
}

namespace {

// Whether the other user may pass through each folder of the path, and read and run the file.
bool other_user_reaches(const std::string &path)
{
    auto may = [](const struct stat &status, mode_t own, mode_t group, mode_t other) {
        return (status.st_mode & other) == other ||
               (status.st_uid == other_user && (status.st_mode & own) == own) ||
               (status.st_gid == other_user && (status.st_mode & group) == group);
    };
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        struct stat status {};
        bool file = end == std::string::npos;
        if (stat(path.substr(0, end).c_str(), &status) != 0) {
            return false;
        }
        bool passes = file ? may(status, S_IRUSR | S_IXUSR, S_IRGRP | S_IXGRP, S_IROTH | S_IXOTH)
                           : may(status, S_IXUSR, S_IXGRP, S_IXOTH);
        if (!passes || file) {
            return passes;
        }
    }
}

// In the vfork child: the copy, and its errno as the exit status.
[[noreturn]] void copy_and_exit(const char *from, const char *to)
{
    int in = open(from, O_RDONLY | O_CLOEXEC);
    unlink(to);
    int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    ssize_t sent = 1;
    while (in >= 0 && out >= 0 && sent > 0) {
        sent = sendfile(out, in, nullptr, 1 << 20);
    }
    _exit(in >= 0 && out >= 0 && sent == 0 && fchmod(out, 0755) == 0 && close(out) == 0 ? 0
                                                                                        : errno);
}

// In a child, so that no other run's child inherits the copy open for writing, which would
// make its exec fail as busy.
int copy_file(const char *from, const char *to)
{
    pid_t pid = vfork(); // NOLINT(clang-analyzer-security.insecureAPI.vfork): as the runner
    if (pid == 0) {
        copy_and_exit(from, to); // NOLINT: system calls only
    }
    int status = 0;
    if (pid > 0) {
        wait_for(pid, &status);
    }
    return pid < 0 ? errno : WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
}

// The programs a root checker's thread has looked at: where the other user reaches each, itself
// (an empty copy) or a copy, made once in a folder of root's that the other user may read but
// not change. A file is known by its path, and by its inode, size and time, so that a program
// built again is copied again.
struct Copies {
    struct Copy {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec changed {};
        std::string path;
    };
    TempFolder folder;
    std::map<std::string, Copy> made;
    unsigned copied = 0; // each copy's name starts with its number
};

thread_local std::unique_ptr<Copies> copies;

// A thread runs one program at a time, and ends all a run left before its next: the copies of
// the programs before go once another is copied, so that the folder holds one program, not
// each one the thread has judged (a program may be hundreds of megabytes).
void forget_copies(Copies &kept)
{
    for (auto it = kept.made.begin(); it != kept.made.end();) {
        if (it->second.path.empty()) {
            ++it;
            continue;
        }
        unlink(it->second.path.c_str());
        it = kept.made.erase(it);
    }
}

bool same(const Copies::Copy &copy, const struct stat &status)
{
    return copy.device == status.st_dev && copy.inode == status.st_ino &&
           copy.size == status.st_size && copy.changed.tv_sec == status.st_mtim.tv_sec &&
           copy.changed.tv_nsec == status.st_mtim.tv_nsec;
}

} // namespace

// The file as the other user reaches it: itself, or a copy; empty, with errno set, when no
// copy could be made.
std::string reachable(const std::string &path)
{
    struct stat status {};
    if (!is_root() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return path;
    }
    if (!copies) {
        copies = std::make_unique<Copies>();
    }
    auto known = copies->made.find(path);
    if (known != copies->made.end() && same(known->second, status)) {
        return known->second.path.empty() ? path : known->second.path;
    }
    Copies::Copy copy{status.st_dev, status.st_ino, status.st_size, status.st_mtim, ""};
    if (!other_user_reaches(path)) {
        const std::string &folder = copies->folder.path();
        if (folder.empty() || chmod(folder.c_str(), 0755) != 0) {
            errno = folder.empty() ? copies->folder.error() : errno;
            return "";
        }
        forget_copies(*copies);
        copy.path = folder + "/" + std::to_string(copies->copied++) + "-" +
                    path.substr(path.rfind('/') + 1);
        errno = copy_file(path.c_str(), copy.path.c_str());
        if (errno != 0) {
            int error = errno;
            unlink(copy.path.c_str());
            errno = error;
            return "";
        }
    }
    copies->made[path] = copy;
    return copy.path.empty() ? path : copy.path;
}

} // namespace check
