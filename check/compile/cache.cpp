#include "compile/cache.h"

#include "compile/copy.h"
#include "compile/sha256.h"
#include "system/random_name.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <shared_mutex>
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

// Reads what put_number and put_text wrote, from a kept entry's start, adding each byte to the
// entry's hash; false past its end.
class Reader {
  public:
    Reader(std::istream &in, Sha256 &hash) : in_(in), hash_(hash) {}
    bool number(std::uint64_t &value)
    {
        char bytes[8] = {};
        if (!in_.read(bytes, sizeof bytes)) {
            return false;
        }
        hash_.add(std::string_view(bytes, sizeof bytes));
        value = 0;
        for (int i = 0; i < 8; ++i) {
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
        return true;
    }
    // A text of at most `most` bytes: a damaged size asks for no more memory than that.
    bool text(std::string &value, std::uint64_t most)
    {
        std::uint64_t size = 0;
        if (!number(size) || size > most) {
            return false;
        }
        value.assign(static_cast<std::size_t>(size), '\0');
        if (!in_.read(value.data(), static_cast<std::streamsize>(size))) {
            return false;
        }
        hash_.add(value);
        return true;
    }

  private:
    std::istream &in_;
    Sha256 &hash_;
};

// More than the compiler's text can be, kept of either stream.
constexpr std::uint64_t most_text = std::uint64_t{1} << 24;

// The entry's start, all but its program: the key, the run, and the program's size.
std::string head(const std::string &key, const Run &run, std::uint64_t program_size)
{
    std::string bytes(magic);
    put_text(bytes, key);
    put_number(bytes, static_cast<std::uint64_t>(run.end));
    put_number(bytes, static_cast<std::uint64_t>(static_cast<std::int64_t>(run.code)));
    put_number(bytes, run.peak_memory);
    put_text(bytes, run.out);
    put_text(bytes, run.err);
    put_number(bytes, program_size);
    return bytes;
}

// Reads the entry's start; leaves `in` at its program, whose size it gives.
bool parse_head(std::istream &in, Sha256 &hash, const std::string &key, Run &run,
                std::uint64_t &program_size)
{
    std::string start(magic.size(), '\0');
    if (!in.read(start.data(), static_cast<std::streamsize>(start.size())) || start != magic) {
        return false;
    }
    hash.add(start);
    Reader read(in, hash);
    std::string kept_key;
    std::uint64_t end = 0;
    std::uint64_t code = 0;
    std::uint64_t peak = 0;
    if (!read.text(kept_key, key.size()) || kept_key != key || !read.number(end) ||
        !read.number(code) || !read.number(peak) || !read.text(run.out, most_text) ||
        !read.text(run.err, most_text) || !read.number(program_size)) {
        return false;
    }
    run.end = static_cast<End>(end);
    run.code = static_cast<int>(static_cast<std::int64_t>(code));
    run.peak_memory = peak;
    return lasting(run) && (built(run) || program_size == 0);
}

// Whether what is left of `in` is the digest of all read before it, and nothing else.
bool sound_end(std::istream &in, Sha256 &hash)
{
    std::string digest(digest_size, '\0');
    if (!in.read(digest.data(), static_cast<std::streamsize>(digest.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return false;
    }
    return hash.bytes() == digest;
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
    // A compiler ended by a signal was killed (the out-of-memory killer, a user): its own
    // failures are exits, and its CPU bound is cpu_limit.
    return run.end == End::exited || run.end == End::crashed || run.end == End::cpu_limit ||
           run.end == End::output_limit;
}

bool built(const Run &run)
{
    return run.end == End::exited && run.code == 0;
}

Cache::Cache(std::string folder, std::uintmax_t bound) : folder_(std::move(folder)), bound_(bound)
{
}

Hit Cache::recall(const std::string &key, Run &run, const std::string &binary, int &error)
{
    fs::path path = fs::u8path(folder_) / key;
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored)) {
        return Hit::none;
    }
    std::ifstream in(path, std::ios::binary);
    Sha256 hash;
    Run kept;
    std::uint64_t program_size = 0;
    bool sound = parse_head(in, hash, key, kept, program_size);
    error = 0;
    if (sound && built(kept)) {
        std::unique_lock<std::shared_mutex> writing(start_lock());
        error = copy_part(in, binary, program_size, &hash);
    }
    sound = sound && error <= 0 && sound_end(in, hash);
    if (!sound || error != 0) {
        fs::remove(fs::u8path(binary), ignored);
    }
    if (error > 0) {
        return Hit::unplaced;
    }
    if (!sound) {
        in.close();
        fs::remove(path, ignored); // damaged: built again, and kept anew
        return Hit::none;
    }
    if (built(kept)) {
        fs::permissions(fs::u8path(binary), fs::perms::owner_all, ignored);
    }
    // Used now: the oldest used go first.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
    run = kept;
    return Hit::found;
}

void Cache::keep(const std::string &key, const Run &run, const std::string &binary)
{
    std::error_code error;
    fs::path folder = fs::u8path(folder_);
    fs::create_directories(folder, error);
    // The learners' programs are the user's alone.
    fs::permissions(folder, fs::perms::owner_all, error);
    fs::path temporary = folder / random_name();
    std::uint64_t program_size = built(run) ? fs::file_size(fs::u8path(binary), error) : 0;
    if (error || program_size > bound_) { // one the bound would remove at once is not written
        return;
    }
    std::uintmax_t written = 0;
    {
        std::ofstream out(temporary, std::ios::binary);
        std::string start = head(key, run, program_size);
        Sha256 hash;
        hash.add(start);
        out << start;
        int failed = built(run) ? append_file(binary, out, hash) : 0;
        written = start.size() + program_size + digest_size;
        out << hash.bytes();
        out.close();
        if (failed != 0 || out.fail() || size_on_disk(temporary.u8string()) != written) {
            fs::remove(temporary, error);
            return;
        }
    }
    fs::rename(temporary, folder / key, error);
    if (error) { // another checker's, on a system that does not replace it
        fs::remove(temporary, error);
        return;
    }
    added(written);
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
