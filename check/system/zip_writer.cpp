#include "system/zip_writer.h"

#ifdef FIRST_STEPS_ZIP
#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#endif

namespace check {

#ifdef FIRST_STEPS_ZIP

namespace {

struct ArchiveCloser {
    void operator()(archive *writer) const { archive_write_free(writer); }
};
struct EntryFreer {
    void operator()(archive_entry *entry) const { archive_entry_free(entry); }
};

std::string add_file(archive *writer, const std::string &name, const std::string &bytes,
                     long long date)
{
    std::unique_ptr<archive_entry, EntryFreer> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry.get(), static_cast<time_t>(date), 0);
    if (archive_write_header(writer, entry.get()) != ARCHIVE_OK ||
        archive_write_data(writer, bytes.data(), bytes.size()) !=
            static_cast<la_ssize_t>(bytes.size())) {
        return archive_error_string(writer);
    }
    return "";
}

std::uint32_t read_le(const std::string &bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// libarchive flags only the names that are not ASCII as UTF-8: every name gets the flag (bit
// 11 of the general purpose flags), in its local header and in the central directory, so that
// a reader takes them all in the same encoding.
bool mark_utf8(const std::string &path)
{
    std::fstream zip(std::filesystem::u8path(path),
                     std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(zip)), std::istreambuf_iterator<char>());
    constexpr std::size_t end_size = 22; // the end of central directory, with no comment
    if (!zip || bytes.size() < end_size ||
        read_le(bytes, bytes.size() - end_size, 4) != 0x06054b50) {
        return false;
    }
    std::size_t end = bytes.size() - end_size;
    std::size_t entries = read_le(bytes, end + 10, 2);
    std::size_t at = read_le(bytes, end + 16, 4);
    for (std::size_t n = 0; n < entries && at + 46 <= end && read_le(bytes, at, 4) == 0x02014b50;
         ++n) {
        std::size_t local = read_le(bytes, at + 42, 4);
        for (std::size_t flags : {at + 8, local + 6}) {
            if (flags + 2 <= bytes.size()) {
                bytes[flags + 1] = static_cast<char>(bytes[flags + 1] | 0x08);
            }
        }
        at += 46 + read_le(bytes, at + 28, 2) + read_le(bytes, at + 30, 2) +
              read_le(bytes, at + 32, 2);
    }
    zip.clear();
    zip.seekp(0);
    zip.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    zip.close();
    return !zip.fail();
}

} // namespace

bool zip_available()
{
    return true;
}

std::string write_zip(const std::string &path,
                      const std::vector<std::pair<std::string, std::string>> &files, long long date)
{
    std::unique_ptr<archive, ArchiveCloser> writer(archive_write_new());
    // Names in UTF-8, with the flag that says so (bit 11), which Moodle's zip reader and
    // Windows' Explorer read them by; without it they take them for an old code page.
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK ||
        archive_write_set_format_option(writer.get(), "zip", "hdrcharset", "UTF-8") != ARCHIVE_OK ||
        archive_write_open_filename(writer.get(), path.c_str()) != ARCHIVE_OK) {
        return archive_error_string(writer.get());
    }
    for (const auto &[name, bytes] : files) {
        std::string failed = add_file(writer.get(), name, bytes, date);
        if (!failed.empty()) {
            return failed;
        }
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        return archive_error_string(writer.get());
    }
    return mark_utf8(path) ? "" : std::strerror(errno);
}

#else

bool zip_available()
{
    return false;
}

std::string write_zip(const std::string & /*path*/,
                      const std::vector<std::pair<std::string, std::string>> & /*files*/,
                      long long /*date*/)
{
    return "no libarchive";
}

#endif

} // namespace check
