#include "compile/build.h"

#include "compile/cache.h"
#include "compile/header.h"
#include "compile/identity.h"
#include "compile/sha256.h"
#include "sandbox/sandbox.h"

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

// Raised whenever what is kept, or how it is compiled, changes.
constexpr const char *layout = "1";

// A compile in this run: in flight until `done`.
struct Slot {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    Entry entry;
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

  private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Slot>> slots_;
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

bool built(const Run &run)
{
    return run.end == End::exited && run.code == 0;
}

// Whether the compile would end the same again, with its program read back whole.
bool keepable(const Entry &entry)
{
    return lasting(entry.run) && (!built(entry.run) || !entry.program.empty());
}

// The program, written into the job's folder as the compiler would have written it.
Run place(const Compile &job, const Entry &entry)
{
    if (built(entry.run)) {
        std::unique_lock<std::shared_mutex> writing(start_lock());
        std::ofstream out(fs::u8path(job.binary), std::ios::binary);
        out << entry.program;
        out.close();
        writing.unlock();
        std::error_code error;
        fs::permissions(fs::u8path(job.binary), fs::perms::owner_all, error);
        if (out.fail() || error) {
            return failed_run(Fault::folder, errno != 0 ? errno : EIO, job.folder);
        }
    }
    return entry.run;
}

// Compiles the source, with its first include precompiled when that is worth it and there is a
// cache to keep it in that the compiler may read: a checker started as root compiles as another
// user, who cannot read root's cache.
Entry compile_now(const Compile &job, const std::string &source, Cache *cache)
{
    bool precompiling = cache != nullptr && !runs_as_other_user();
    FirstInclude first = precompiling ? costly_first_include(source) : FirstInclude();
    Precompiled header;
    if (!first.header.empty()) {
        header = precompiled(job, compiler_identity(job.compiler), first.header, *cache);
    }
    Compile with = job;
    if (!header.folder.empty()) {
        with.flags.insert(with.flags.begin(), {"-I", header.folder});
    }
    Entry entry;
    entry.run = run_compiler(with);
    if (!header.folder.empty()) {
        as_without(entry.run, header, job.source, first.line);
    }
    if (built(entry.run) && !read_bytes(job.binary, entry.program)) {
        entry.program.clear();
    }
    return entry;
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
        {
            std::unique_lock<std::mutex> lock(slot->mutex);
            slot->ready.wait(lock, [&] { return slot->done; });
        } // done, the entry stays as it is
        return keepable(slot->entry) ? place(job, slot->entry) : run_compiler(job);
    }
    Entry entry;
    bool hit = cache != nullptr && cache->recall(key, entry);
    if (!hit) {
        entry = compile_now(job, source, cache);
    }
    if (cache != nullptr && !hit && keepable(entry)) {
        cache->keep(key, entry);
    }
    Run run = hit ? place(job, entry) : entry.run;
    {
        std::lock_guard<std::mutex> lock(slot->mutex);
        slot->entry = std::move(entry);
        slot->done = true;
    }
    slot->ready.notify_all();
    if (cache != nullptr || !keepable(slot->entry)) {
        shared().forget(key);
    }
    return run;
}

} // namespace check
