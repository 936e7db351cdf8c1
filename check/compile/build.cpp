#include "compile/build.h"

#include "compile/cache.h"
#include "compile/copy.h"
#include "compile/header.h"
#include "compile/identity.h"
#include "compile/sha256.h"
#include "system/platform.h"

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sstream>

namespace check {
namespace {

namespace fs = std::filesystem;

// The largest program held for the compiles of the same source later in a run: a lesson's is a
// few hundred KiB, and one far larger is compiled again rather than kept.
constexpr std::uintmax_t most_held = std::uintmax_t{16} << 20;

// Raised whenever what is kept, or how it is compiled, changes.
constexpr const char *layout = "2";

// A program held for later compiles of its source, removed with its holder.
class Held {
  public:
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    Held(Held &&) = delete;
    Held &operator=(Held &&) = delete;
    ~Held()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove(fs::u8path(path_), ignored);
        }
    }
    void take(std::string path) { path_ = std::move(path); }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

// A compile in this run: in flight until `done`; then its run, and, without the cache, the
// program it built, held until the slot goes.
struct Slot {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    Run run;
    Held held;
};

class Shared {
  public:
    // The slot for the key, and whether this caller is the one to fill it.
    std::pair<std::shared_ptr<Slot>, bool> take(const std::string &key)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::shared_ptr<Slot> &slot = slots_[key];
        if (slot) {
            return {slot, false};
        }
        slot = std::make_shared<Slot>();
        return {slot, true};
    }
    // A compile whose end could differ next time is not shared with later ones; nor, with the
    // cache, one that the cache holds now.
    void forget(const std::string &key)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_.erase(key);
    }
    // The program kept for the later compiles of the same source in this run: a link to the file
    // that its folder removes, which keeps its room taken until the run ends; so only for one of
    // a lesson's size, and empty for a larger one, or when none can be made.
    std::string hold(const std::string &binary, const std::string &key)
    {
        std::error_code error;
        std::uintmax_t size = fs::file_size(fs::u8path(binary), error);
        if (error || size > most_held) {
            return "";
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (!folder_) {
            folder_ = std::make_unique<TempFolder>();
        }
        if (folder_->path().empty()) {
            return "";
        }
        std::string held = folder_->path() + "/" + key;
        lock.unlock();
        fs::create_hard_link(fs::u8path(binary), fs::u8path(held), error);
        return error ? "" : held;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Slot>> slots_;
    std::unique_ptr<TempFolder> folder_; // after the slots, so gone after them
};

Shared &shared()
{
    static Shared compiles;
    return compiles;
}

Cache *user_cache()
{
    static std::string folder = user_cache_folder();
    static Cache cache(folder, user_cache_bound());
    return folder.empty() ? nullptr : &cache;
}

bool read_bytes(const std::string &path, std::string &bytes)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return !in.bad() && in.is_open();
}

void add_part(Sha256 &hash, const std::string &part)
{
    hash.add(std::to_string(part.size())).add(":").add(part);
}

// All that the compile's outcome depends on, hashed; empty when the compiler is not known.
std::string key_of(const Compile &job, const std::string &source)
{
    std::string identity = compiler_identity(job.compiler);
    if (identity.empty()) {
        return "";
    }
    Sha256 hash;
    for (const std::string &part : {std::string(layout), std::string(FIRST_STEPS_VERSION), identity,
                                    compiler_environment(), job.source, source}) {
        add_part(hash, part);
    }
    for (const std::vector<std::string> *words : {&job.compiler, &job.flags}) {
        add_part(hash, std::to_string(words->size()));
        for (const std::string &word : *words) {
            add_part(hash, word);
        }
    }
    return hash.hex();
}

// The program copied into the job's folder, as the compiler would have written it there: a
// copy that cannot be made is the checker's own trouble, in that folder.
Run place(const Compile &job, const Run &run, const std::string &from)
{
    std::unique_lock<std::shared_mutex> writing(start_lock());
    int error = copy_file(from, job.binary);
    writing.unlock();
    if (error != 0) {
        std::error_code ignored;
        fs::remove(fs::u8path(job.binary), ignored);
        return failed_run(Fault::folder, error, job.folder);
    }
    std::error_code ignored;
    fs::permissions(fs::u8path(job.binary), fs::perms::owner_all, ignored);
    return run;
}

// The run of a compile kept before, with its program copied into the job's folder; `none` for
// a compile that must be made.
Hit from_cache(const Compile &job, Cache &cache, const std::string &key, Run &run)
{
    Run kept;
    int error = 0;
    Hit hit = cache.recall(key, kept, job.binary, error);
    run = hit == Hit::unplaced ? failed_run(Fault::folder, error, job.folder) : kept;
    return hit;
}

// What a compile of the same source earlier in this run gave this job.
Run from_slot(const Compile &job, const Slot &slot, Cache *cache, const std::string &key)
{
    if (!lasting(slot.run)) {
        return run_compiler(job);
    }
    if (!built(slot.run)) {
        return slot.run;
    }
    Run run;
    if (cache != nullptr) {
        return from_cache(job, *cache, key, run) == Hit::none ? run_compiler(job) : run;
    }
    return slot.held.path().empty() ? run_compiler(job) : place(job, slot.run, slot.held.path());
}

// Compiles the source, with its first include precompiled when that is worth it and there is a
// cache to keep it in.
Run compile_now(const Compile &job, const std::string &source, Cache *cache)
{
    FirstInclude first = cache != nullptr ? costly_first_include(source) : FirstInclude();
    Precompiled header;
    if (!first.header.empty()) {
        header = precompiled(job, compiler_identity(job.compiler), first.header, *cache);
    }
    Compile with = job;
    if (!header.folder.empty()) {
        with.flags.insert(with.flags.begin(), {"-I", header.folder});
    }
    Run run = run_compiler(with);
    if (!header.folder.empty()) {
        as_without(run, header, job.source, first.line);
    }
    return run;
}

} // namespace

Run build(const Compile &job, bool cached)
{
    std::string source;
    std::string key = read_bytes(job.folder + "/" + job.source, source) ? key_of(job, source) : "";
    if (key.empty()) {
        return run_compiler(job);
    }
    Cache *cache = cached ? user_cache() : nullptr;
    auto taken = shared().take(key);
    std::shared_ptr<Slot> slot = taken.first;
    bool mine = taken.second;
    if (!mine) {
        std::unique_lock<std::mutex> lock(slot->mutex);
        slot->ready.wait(lock, [&] { return slot->done; });
        lock.unlock(); // done, the slot stays as it is
        return from_slot(job, *slot, cache, key);
    }
    Run run;
    Hit hit = cache != nullptr ? from_cache(job, *cache, key, run) : Hit::none;
    if (hit == Hit::none) {
        run = compile_now(job, source, cache);
        if (cache != nullptr && lasting(run)) {
            cache->keep(key, run, job.binary);
        }
    }
    std::string held =
        cache == nullptr && built(run) && lasting(run) ? shared().hold(job.binary, key) : "";
    {
        std::lock_guard<std::mutex> lock(slot->mutex);
        slot->run = hit == Hit::unplaced ? Run() : run; // not_started: the later ones compile
        slot->held.take(std::move(held));
        slot->done = true;
    }
    slot->ready.notify_all();
    if (cache != nullptr || !lasting(slot->run) ||
        (built(slot->run) && slot->held.path().empty())) {
        shared().forget(key);
    }
    return run;
}

} // namespace check
