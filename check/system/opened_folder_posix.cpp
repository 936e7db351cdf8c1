#include "system/opened_folder.h"

#include "system/fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace check {
namespace {

constexpr std::size_t piece_size = std::size_t{1} << 16;

// Opens `name` in the folder as a regular file, never through a link: the descriptor, or -1 with
// errno set. O_NONBLOCK: a pipe put there is not waited on.
int open_file(int folder, const std::string &name, struct stat &status)
{
    Fd fd(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        return -1;
    }
    if (fstat(fd.get(), &status) != 0) {
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return fd.release();
}

} // namespace

OpenedFolder::OpenedFolder(const std::string &path)
    : path_(path), fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
      error_(fd_ < 0 ? errno : 0)
{
}

OpenedFolder::~OpenedFolder()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}

EntryKind OpenedFolder::kind(const std::string &name) const
{
    struct stat status {};
    if (fd_ < 0 || fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return EntryKind::none;
    }
    if (S_ISREG(status.st_mode)) {
        return EntryKind::file;
    }
    if (!S_ISLNK(status.st_mode)) {
        return EntryKind::other;
    }
    // Only to say the link is there to be refused: what it names is never read.
    bool to_file = fstatat(fd_, name.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode);
    return to_file ? EntryKind::link_to_file : EntryKind::other;
}

std::vector<std::string> OpenedFolder::list(int &error) const
{
    std::vector<std::string> names;
    error = fd_ < 0 ? error_ : 0;
    int again = fd_ < 0 ? -1 : openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *listing = again < 0 ? nullptr : fdopendir(again);
    if (listing == nullptr) {
        error = error != 0 ? error : errno;
        if (again >= 0) {
            close(again);
        }
        return names;
    }
    errno = 0;
    while (const dirent *entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat status {};
        bool folder = fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISDIR(status.st_mode);
        names.push_back(folder ? name + "/" : name);
        errno = 0;
    }
    error = errno;
    closedir(listing);
    return names;
}

int OpenedFolder::read(const std::string &name, std::uint64_t most, std::string &text,
                       std::uint64_t &size) const
{
    struct stat status {};
    Fd fd(fd_ < 0 ? (errno = error_, -1) : open_file(fd_, name, status));
    if (fd.get() < 0) {
        return errno;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    if (size > most) {
        return EFBIG;
    }
    std::vector<char> piece(piece_size);
    text.clear();
    for (;;) {
        ssize_t n = ::read(fd.get(), piece.data(), piece.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return 0;
        }
        text.append(piece.data(), static_cast<std::size_t>(n));
        if (text.size() > most) { // it grew since
            size = text.size();
            return EFBIG;
        }
    }
}

std::FILE *open_regular(const std::string &path, std::uint64_t &size)
{
    struct stat status {};
    Fd fd(open_file(AT_FDCWD, path, status));
    std::FILE *file = fd.get() < 0 ? nullptr : fdopen(fd.get(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    fd.release(); // the stream's now
    size = static_cast<std::uint64_t>(status.st_size);
    return file;
}

int OpenedFolder::check(const std::string &name) const
{
    struct stat status {};
    Fd fd(fd_ < 0 ? (errno = error_, -1) : open_file(fd_, name, status));
    return fd.get() < 0 ? errno : 0;
}

} // namespace check
