// A hand-in's folder opened once, without following a link, and its files looked at and read
// from that one opening: a learner who swaps a file, or the whole folder, for a link while the
// checker works gets nothing read but the folder's own regular files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace check {

enum class EntryKind { none, file, link_to_file, other };

class OpenedFolder {
  public:
    explicit OpenedFolder(const std::string &path);
    OpenedFolder(const OpenedFolder &) = delete;
    OpenedFolder &operator=(const OpenedFolder &) = delete;
    ~OpenedFolder();

    // The errno of its opening (ELOOP or ENOTDIR for a link), or 0.
    int error() const { return error_; }
    // What `name` is in it, a link not followed but told apart when it names a file.
    EntryKind kind(const std::string &name) const;
    // Its entries' names, a folder's with '/' after it; sets `error` to the errno of a failure.
    std::vector<std::string> list(int &error) const;
    // Reads the regular file `name` whole, unless it holds more than `most` bytes: 0, ELOOP for
    // a link, EFBIG (with `size`) for a larger one, EINVAL for what is not a regular file, or
    // the errno of what failed.
    int read(const std::string &name, std::uint64_t most, std::string &text,
             std::uint64_t &size) const;
    // Whether `name` opens as a regular file, not through a link: 0, ELOOP for a link, EINVAL
    // for what is not a regular file, or the errno of what failed.
    int check(const std::string &name) const;

  private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

// Opens the regular file `path` to read, not through a link (on POSIX systems), and sets `size`
// from the file opened: null, with errno set, for what is not one.
std::FILE *open_regular(const std::string &path, std::uint64_t &size);

} // namespace check
