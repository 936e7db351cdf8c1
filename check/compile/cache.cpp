#include "compile/cache.h"

#include "compile/sha256.h"
#include "system/random_name.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include "system/platform.h"

#include <cwchar>
#endif

namespace check {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view magic = "first-steps-check compile 1\n";
constexpr std::size_t digest_size = 32;
// A temporary entry older than this was left by a checker that was stopped.
constexpr auto abandoned = std::chrono::hours(1);

void put_number(std::string &to, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) {
        to += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

void put_text(std::string &to, const std::string &text)
{
    put_number(to, text.size());
    to += text;
}

// Reads what put_number and put_text wrote, from `at` on; false past the end.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool number(std::uint64_t &value)
    {
        if (bytes_.size() - at_ < 8) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 8; ++i) {
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i]))
                     << (8 * i);
        }
        at_ += 8;
        return true;
    }
    bool text(std::string &value)
    {
        std::uint64_t size = 0;
        if (!number(size) || bytes_.size() - at_ < size) {
            return false;
        }
        value = std::string(bytes_.substr(at_, size));
        at_ += size;
        return true;
    }
    bool done() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::string serialise(const std::string &key, const Entry &entry)
{
    std::string bytes(magic);
    put_text(bytes, key);
    put_number(bytes, static_cast<std::uint64_t>(entry.run.end));
    put_number(bytes, static_cast<std::uint64_t>(static_cast<std::int64_t>(entry.run.code)));
    put_number(bytes, entry.run.peak_memory);
    put_text(bytes, entry.run.out);
    put_text(bytes, entry.run.err);
    put_text(bytes, entry.program);
    bytes += Sha256().add(bytes).bytes();
    return bytes;
}

bool deserialise(std::string_view bytes, const std::string &key, Entry &entry)
{
    if (bytes.size() < magic.size() + digest_size || bytes.substr(0, magic.size()) != magic) {
        return false;
    }
    std::string_view body = bytes.substr(0, bytes.size() - digest_size);
    if (Sha256().add(body).bytes() != bytes.substr(body.size())) {
        return false;
    }
    Reader read(body.substr(magic.size()));
    std::string kept_key;
    std::uint64_t end = 0;
    std::uint64_t code = 0;
    std::uint64_t peak = 0;
    if (!read.text(kept_key) || kept_key != key || !read.number(end) || !read.number(code) ||
        !read.number(peak) || !read.text(entry.run.out) || !read.text(entry.run.err) ||
        !read.text(entry.program) || !read.done()) {
        return false;
    }
    entry.run.end = static_cast<End>(end);
    entry.run.code = static_cast<int>(static_cast<std::int64_t>(code));
    entry.run.peak_memory = peak;
    return lasting(entry.run);
}

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : std::string();
}

#ifdef _WIN32
std::string variable(const char *name)
{
    const wchar_t *value = _wgetenv(wide(name).c_str());
    return value == nullptr ? std::string() : narrow(value);
}
#else
std::string variable(const char *name)
{
    const char *value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}
#endif

} // namespace

bool lasting(const Run &run)
{
    return run.end == End::exited || run.end == End::signalled || run.end == End::crashed ||
           run.end == End::cpu_limit || run.end == End::output_limit;
}

Cache::Cache(std::string folder, std::uintmax_t bound) : folder_(std::move(folder)), bound_(bound)
{
}

bool Cache::recall(const std::string &key, Entry &entry)
{
    fs::path path = fs::u8path(folder_) / key;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return false;
    }
    if (!deserialise(read_file(path), key, entry)) {
        entry = Entry();
        fs::remove(path, error); // damaged: built again, and kept anew
        return false;
    }
    // Used now: the oldest used go first.
    fs::last_write_time(path, fs::file_time_type::clock::now(), error);
    return true;
}

void Cache::keep(const std::string &key, const Entry &entry)
{
    std::error_code error;
    fs::path folder = fs::u8path(folder_);
    fs::create_directories(folder, error);
    // The learners' programs are the user's alone.
    fs::permissions(folder, fs::perms::owner_all, error);
    fs::path temporary = folder / random_name();
    std::string bytes = serialise(key, entry);
    {
        std::ofstream out(temporary, std::ios::binary);
        out << bytes;
        out.close();
        if (out.fail()) {
            fs::remove(temporary, error);
            return;
        }
    }
    fs::rename(temporary, folder / key, error);
    if (error) { // another checker's, on a system that does not replace it
        fs::remove(temporary, error);
        return;
    }
    added(bytes.size());
}

void Cache::added(std::uintmax_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    held_ += bytes;
    if (!counted_ || held_ > bound_) {
        trim();
    }
}

// Removes the entries (and precompiled headers) used least recently until the rest fit the
// bound, and what stopped checkers left half written.
void Cache::trim()
{
    struct Kept {
        fs::path path;
        std::uintmax_t size;
        fs::file_time_type time;
    };
    std::vector<Kept> entries;
    auto now = fs::file_time_type::clock::now();
    fs::path folder = fs::u8path(folder_);
    for (const fs::path &place : {folder, folder / "headers"}) {
        std::error_code error;
        fs::directory_iterator listing(place, error);
        for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
            std::error_code ignored;
            Kept kept{listing->path(), size_on_disk(listing->path().u8string()),
                      listing->last_write_time(ignored)};
            bool fresh = kept.path.filename().u8string().rfind(".new-", 0) == 0;
            if (ignored || kept.path == folder / "headers") {
                continue;
            }
            if (fresh && now - kept.time > abandoned) {
                fs::remove_all(kept.path, ignored);
            } else if (!fresh) {
                entries.push_back(kept);
            }
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Kept &a, const Kept &b) { return a.time > b.time; });
    held_ = 0;
    for (const Kept &kept : entries) {
        std::error_code ignored;
        if (held_ + kept.size > bound_) {
            fs::remove_all(kept.path, ignored);
        } else {
            held_ += kept.size;
        }
    }
    counted_ = true;
}

std::uintmax_t size_on_disk(const std::string &path)
{
    std::error_code error;
    fs::path place = fs::u8path(path);
    if (!fs::is_directory(place, error)) {
        std::uintmax_t size = fs::file_size(place, error);
        return error ? 0 : size;
    }
    std::uintmax_t size = 0;
    fs::recursive_directory_iterator listing(place, error);
    for (; !error && listing != fs::recursive_directory_iterator(); listing.increment(error)) {
        std::error_code ignored;
        if (listing->is_regular_file(ignored)) {
            size += listing->file_size(ignored);
        }
    }
    return size;
}

std::string user_cache_folder()
{
#ifdef _WIN32
    std::string base = variable("LOCALAPPDATA");
#else
    std::string base = variable("XDG_CACHE_HOME");
    if (base.empty() || base.front() != '/') { // a relative one is to be ignored
        std::string home = variable("HOME");
        base = home.empty() ? std::string() : home + "/.cache";
    }
#endif
    return base.empty() ? base : (fs::u8path(base) / "first-steps-check").u8string();
}

std::uintmax_t user_cache_bound()
{
    std::string mib = variable("FIRST_STEPS_CHECK_CACHE_MIB");
    char *end = nullptr;
    unsigned long long value = std::strtoull(mib.c_str(), &end, 10);
    bool valid = !mib.empty() && *end == '\0' && value < (1ULL << 40);
    return (valid ? value : 256ULL) << 20;
}

} // namespace check
