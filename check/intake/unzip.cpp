#include "intake/unzip.h"

#include "judge/lesson.h"
#include "system/opened_folder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#ifdef FIRST_STEPS_ZIP
#include <archive.h>
#include <archive_entry.h>
#endif

namespace check {
namespace {

namespace fs = std::filesystem;

struct Kept {
    std::string text;
    int depth = -1; // -1 while none is found
};

bool write_all(const std::string &into, const std::array<Kept, 4> &found)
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

int seek_to(std::FILE *file, la_int64_t offset, int whence)
{
#ifdef _WIN32
    return _fseeki64(file, offset, whence);
#else
    return fseeko(file, static_cast<off_t>(offset), whence);
#endif
}

la_int64_t place_of(std::FILE *file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<la_int64_t>(ftello(file));
#endif
}

// The zip's file, read for libarchive through callbacks that give up once its time is past:
// libarchive's own calls may search a damaged zip at length, and this stops them.
class Source {
  public:
    Source(const std::string &path, double seconds)
        : file_(open_regular(path, size_)),
          deadline_(std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(seconds)))
    {
    }
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;
    Source(Source &&) = delete;
    Source &operator=(Source &&) = delete;
    ~Source()
    {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    bool open() const { return file_ != nullptr; }
    std::uint64_t size() const { return size_; }
    bool late() const { return late_; }

    static la_ssize_t read(archive * /*reader*/, void *self, const void **buffer)
    {
        auto *source = static_cast<Source *>(self);
        if (source->past()) {
            return -1;
        }
        *buffer = source->buffer_.data();
        std::size_t got =
            std::fread(source->buffer_.data(), 1, source->buffer_.size(), source->file_);
        return std::ferror(source->file_) != 0 ? -1 : static_cast<la_ssize_t>(got);
    }

    static la_int64_t seek(archive * /*reader*/, void *self, la_int64_t offset, int whence)
    {
        auto *source = static_cast<Source *>(self);
        if (source->past() || seek_to(source->file_, offset, whence) != 0) {
            return ARCHIVE_FATAL;
        }
        return place_of(source->file_);
    }

    static la_int64_t skip(archive *reader, void *self, la_int64_t request)
    {
        auto *source = static_cast<Source *>(self);
        la_int64_t at = place_of(source->file_);
        return seek(reader, self, request, SEEK_CUR) < 0 ? 0 : place_of(source->file_) - at;
    }

  private:
    bool past()
    {
        late_ = late_ || std::chrono::steady_clock::now() > deadline_;
        return late_;
    }

    std::uint64_t size_ = 0;
    std::FILE *file_;
    std::chrono::steady_clock::time_point deadline_;
    bool late_ = false;
    std::array<char, 65536> buffer_{};
};

class Reader {
  public:
    Reader() : archive_(archive_read_new()) { archive_read_support_format_zip(archive_); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
    Reader(Reader &&) = delete;
    Reader &operator=(Reader &&) = delete;
    ~Reader() { archive_read_free(archive_); }
    archive *get() const { return archive_; }

    bool open(Source &source)
    {
        archive_read_set_read_callback(archive_, Source::read);
        archive_read_set_seek_callback(archive_, Source::seek);
        archive_read_set_skip_callback(archive_, Source::skip);
        archive_read_set_callback_data(archive_, &source);
        return archive_read_open1(archive_) == ARCHIVE_OK;
    }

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
    std::array<Kept, 4> found;
    std::set<std::string> paths;   // of its files, each once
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
    std::string same = path;
    std::replace(same.begin(), same.end(), '\\', '/');
    while (same.rfind("./", 0) == 0) {
        same.erase(0, 2);
    }
    if (!zip.paths.insert(same).second) {
        return Refusal::twice; // one unzip keeps the first copy, another the last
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
    Kept kept{std::string(), depth};
    refused = read_entry(reader, kept.text, bounds);
    if (refused == Refusal::none) {
        zip.found[program] = std::move(kept);
    }
    return refused;
}

Refusal read_zip(const std::string &path, std::array<Kept, 4> &found, Taken &taken,
                 const ZipBounds &bounds)
{
    Unpacking zip;
    Source source(path, bounds.seconds); // the file whose size is checked is the one read
    if (!source.open()) {
        return Refusal::unreadable;
    }
    zip.packed = source.size();
    if (zip.packed > bounds.archive_bytes) {
        return Refusal::too_large;
    }
    Reader reader;
    if (!reader.open(source)) {
        return source.late() ? Refusal::slow : Refusal::unreadable;
    }
    archive_entry *entry = nullptr;
    for (int status = 0;
         (status = archive_read_next_header(reader.get(), &entry)) != ARCHIVE_EOF;) {
        Refusal refused = status < ARCHIVE_WARN
                              ? Refusal::unreadable
                              : take_entry(reader.get(), entry, zip, taken, bounds);
        if (source.late()) {
            return Refusal::slow;
        }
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
    std::array<Kept, 4> found;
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
