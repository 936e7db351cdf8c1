// By name, a link refused by its attributes before the file is opened: a swap between the two is
// not closed here as it is on POSIX systems.
#include "system/opened_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace check {
namespace {

namespace fs = std::filesystem;

fs::path in(const std::string &folder, const std::string &name)
{
    return fs::u8path(folder + "/" + name);
}

// 0 for a regular file that is no link, else why not.
int plain_file(const fs::path &path)
{
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    if (error) {
        return ENOENT;
    }
    return fs::is_symlink(status) ? ELOOP : fs::is_regular_file(status) ? 0 : EINVAL;
}

} // namespace

OpenedFolder::OpenedFolder(const std::string &path) : path_(path)
{
    std::error_code error;
    fs::file_status status = fs::symlink_status(fs::u8path(path), error);
    error_ = error                       ? error.value()
             : fs::is_symlink(status)    ? ELOOP
             : !fs::is_directory(status) ? ENOTDIR
                                         : 0;
}

OpenedFolder::~OpenedFolder() = default;

EntryKind OpenedFolder::kind(const std::string &name) const
{
    std::error_code error;
    fs::path path = in(path_, name);
    fs::file_status status = fs::symlink_status(path, error);
    if (error_ != 0 || error || !fs::exists(status)) {
        return EntryKind::none;
    }
    if (fs::is_regular_file(status)) {
        return EntryKind::file;
    }
    return fs::is_symlink(status) && fs::is_regular_file(path, error) ? EntryKind::link_to_file
                                                                      : EntryKind::other;
}

std::vector<std::string> OpenedFolder::list(int &error) const
{
    std::vector<std::string> names;
    std::error_code failed;
    fs::directory_iterator listing(fs::u8path(path_), failed);
    for (; !failed && listing != fs::directory_iterator(); listing.increment(failed)) {
        std::error_code ignored;
        names.push_back(listing->path().filename().u8string() +
                        (listing->is_directory(ignored) ? "/" : ""));
    }
    error = error_ != 0 ? error_ : failed.value();
    return names;
}

int OpenedFolder::read(const std::string &name, std::uint64_t most, std::string &text,
                       std::uint64_t &size) const
{
    fs::path path = in(path_, name);
    int plain = error_ != 0 ? error_ : plain_file(path);
    if (plain != 0) {
        return plain;
    }
    std::error_code error;
    size = fs::file_size(path, error);
    if (!error && size > most) {
        return EFBIG;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.is_open() || file.bad() ? (errno != 0 ? errno : EIO) : 0;
}

std::FILE *open_regular(const std::string &path, std::uint64_t &size)
{
    fs::path file = fs::u8path(path);
    int plain = plain_file(file);
    std::error_code error;
    size = plain == 0 ? fs::file_size(file, error) : 0;
    errno = plain != 0 ? plain : error ? EIO : 0;
    return errno != 0 ? nullptr : _wfopen(file.c_str(), L"rb");
}

int OpenedFolder::check(const std::string &name) const
{
    return error_ != 0 ? error_ : plain_file(in(path_, name));
}

} // namespace check
