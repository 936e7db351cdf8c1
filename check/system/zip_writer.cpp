#include "system/zip_writer.h"

#ifdef FIRST_STEPS_ZIP
#include <archive.h>
#include <archive_entry.h>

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

} // namespace

bool zip_available()
{
    return true;
}

std::string write_zip(const std::string &path,
                      const std::vector<std::pair<std::string, std::string>> &files, long long date)
{
    std::unique_ptr<archive, ArchiveCloser> writer(archive_write_new());
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK ||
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
    return "";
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
