#include "intake/unzip.h"

#include "judge/lesson.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef FIRST_STEPS_ZIP
#include <archive.h>
#include <archive_entry.h>
#endif

namespace check {
namespace {

namespace fs = std::filesystem;

struct Source {
    std::string text;
    int depth = -1; // -1 while none is found
};

bool write_all(const std::string &into, const std::array<Source, 4> &found)
{
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].depth < 0) {
            continue;
        }
        std::ofstream out(fs::u8path(into + "/" + programs[i].name + ".cpp"), std::ios::binary);
        out << found[i].text;
        out.close();
        if (out.fail()) {
            return false;
        }
    }
    return true;
}

#ifdef FIRST_STEPS_ZIP

// A path that would land outside the folder it is unpacked in.
bool leaves(const std::string &path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' ||
        (path.size() > 1 && path[1] == ':')) {
        return true;
    }
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.compare(start, end - start, "..") == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

class Reader {
  public:
    Reader() : archive_(archive_read_new()) { archive_read_support_format_zip(archive_); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
    Reader(Reader &&) = delete;
    Reader &operator=(Reader &&) = delete;
    ~Reader() { archive_read_free(archive_); }
    archive *get() const { return archive_; }

  private:
    archive *archive_;
};

// Which of the four programs' sources the entry is, or -1, and how deep it lies.
int program_of(const std::string &path, int &depth)
{
    std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    depth = static_cast<int>(
        std::count_if(path.begin(), path.end(), [](char c) { return c == '/' || c == '\\'; }));
    if (path.rfind("__MACOSX/", 0) == 0) {
        return -1;
    }
    for (std::size_t i = 0; i < std::size(programs); ++i) {
        if (name == std::string(programs[i].name) + ".cpp") {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The entry's data, within its bound; `packed` counts what it took of the zip.
Refusal read_entry(archive *reader, std::string &text, const ZipBounds &bounds)
{
    la_int64_t before = archive_filter_bytes(reader, -1);
    char buffer[65536];
    for (;;) {
        la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
        if (got < 0) {
            return Refusal::unreadable;
        }
        if (got == 0) {
            return Refusal::none;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > bounds.file_bytes) {
            auto packed = static_cast<double>(archive_filter_bytes(reader, -1) - before);
            return static_cast<double>(text.size()) > bounds.ratio * std::max(packed, 1.0)
                       ? Refusal::packed
                       : Refusal::too_large;
        }
    }
}

// What an entry is refused for, before its data is read.
Refusal refusal_of(archive_entry *entry, const std::string &path)
{
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
        archive_entry_filetype(entry) == AE_IFLNK) {
        return Refusal::link;
    }
    auto type = archive_entry_filetype(entry);
    if (type != AE_IFREG && type != AE_IFDIR) {
        return Refusal::special;
    }
    return leaves(path) ? Refusal::leaves : Refusal::none;
}

// What the zip holds so far, as its entries are read.
struct Unpacking {
    std::array<Source, 4> found;
    unsigned long long packed = 0; // the zip's own size
    unsigned long long unpacked = 0;
};

// One entry: refused, counted against the bounds, or kept when it is a program's source nearer
// the top than any found before.
Refusal take_entry(archive *reader, archive_entry *entry, Unpacking &zip, Taken &taken,
                   const ZipBounds &bounds)
{
    const char *utf8 = archive_entry_pathname_utf8(entry);
    const char *name = utf8 != nullptr ? utf8 : archive_entry_pathname(entry);
    std::string path = name != nullptr ? name : "";
    taken.refused_entry = path;
    Refusal refused = refusal_of(entry, path);
    if (refused != Refusal::none || archive_entry_filetype(entry) != AE_IFREG) {
        return refused;
    }
    if (++taken.archive_files > bounds.files) {
        return Refusal::too_many;
    }
    zip.unpacked += archive_entry_size_is_set(entry) != 0
                        ? static_cast<unsigned long long>(archive_entry_size(entry))
                        : 0;
    if (zip.unpacked > bounds.unpacked) {
        return Refusal::too_large;
    }
    if (zip.unpacked > (1ULL << 20) &&
        static_cast<double>(zip.unpacked) > bounds.ratio * static_cast<double>(zip.packed)) {
        return Refusal::packed;
    }
    int depth = 0;
    int program = program_of(path, depth);
    if (program < 0 || (zip.found[program].depth >= 0 && zip.found[program].depth <= depth)) {
        return Refusal::none; // libarchive skips what is not read
    }
    Source kept{std::string(), depth};
    refused = read_entry(reader, kept.text, bounds);
    if (refused == Refusal::none) {
        zip.found[program] = std::move(kept);
    }
    return refused;
}

Refusal read_zip(const std::string &path, std::array<Source, 4> &found, Taken &taken,
                 const ZipBounds &bounds)
{
    std::error_code error;
    Unpacking zip;
    zip.packed = static_cast<unsigned long long>(fs::file_size(fs::u8path(path), error));
    if (error) {
        return Refusal::unreadable;
    }
    if (zip.packed > bounds.archive_bytes) {
        return Refusal::too_large;
    }
    Reader reader;
    if (archive_read_open_filename(reader.get(), path.c_str(), 65536) != ARCHIVE_OK) {
        return Refusal::unreadable;
    }
    archive_entry *entry = nullptr;
    for (int status = 0;
         (status = archive_read_next_header(reader.get(), &entry)) != ARCHIVE_EOF;) {
        Refusal refused = status < ARCHIVE_WARN
                              ? Refusal::unreadable
                              : take_entry(reader.get(), entry, zip, taken, bounds);
        if (refused != Refusal::none) {
            return refused;
        }
    }
    taken.refused_entry.clear();
    found = std::move(zip.found);
    return Refusal::none;
}

#endif

} // namespace

bool opens_zips()
{
#ifdef FIRST_STEPS_ZIP
    return true;
#else
    return false;
#endif
}

void open_zip(const std::string &zip, const std::string &into, Taken &taken,
              const ZipBounds &bounds)
{
    std::array<Source, 4> found;
#ifdef FIRST_STEPS_ZIP
    taken.refused = read_zip(zip, found, taken, bounds);
#else
    (void)zip;
    (void)bounds;
    taken.refused = Refusal::no_support;
#endif
    if (taken.refused == Refusal::none && !write_all(into, found)) {
        taken.refused = Refusal::unreadable;
    }
}

} // namespace check
