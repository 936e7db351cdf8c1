// The compile cache: what each compile gave, kept on disk between runs by a key that names all it
// depends on. Every entry is written whole under a temporary name and renamed, so that checkers
// running at once never see half of one; it carries a hash of itself, so that a damaged entry is
// found, removed and built again; and the oldest used go first when they take more than the
// bound. A program in it is only ever copied out, into a run's own folder.
#pragma once

#include "run/run.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace check {

// Whether a compile's end is the same every time: not one cut short by the clock, the checker,
// the system (a signal, its disk or memory) or a compiler that could not start.
bool lasting(const Run &run);

// How a look in the cache went: nothing sound kept, the run kept (and its program copied to
// where it was asked for), or a program kept that could not be copied there (its errno said).
enum class Hit { none, found, unplaced };

class Cache {
  public:
    Cache(std::string folder, std::uintmax_t bound);
    // The run kept under `key`, when there is a sound one, with its program copied to `binary`
    // file to file, never whole in memory; a damaged one is removed.
    Hit recall(const std::string &key, Run &run, const std::string &binary, int &error);
    // Keeps the run, and the program at `binary` when it built one, when it can: a cache that
    // cannot be written is only not used.
    void keep(const std::string &key, const Run &run, const std::string &binary);
    // Counts what was added beside its entries (a precompiled header), and keeps to the bound.
    void added(std::uintmax_t bytes);
    const std::string &folder() const { return folder_; }

  private:
    void trim();
    std::string folder_;
    std::uintmax_t bound_;
    std::mutex mutex_;
    std::uintmax_t held_ = 0; // its size as last counted, and what this run has added since
    bool counted_ = false;
};

// Whether the run built a program: the compiler exited with 0.
bool built(const Run &run);

// A file's size, or all that a folder holds.
std::uintmax_t size_on_disk(const std::string &path);

// The user's cache folder: $XDG_CACHE_HOME/first-steps-check, else ~/.cache/first-steps-check;
// %LOCALAPPDATA%\first-steps-check on Windows. Empty when none of those is set.
std::string user_cache_folder();

// Its bound in bytes: $FIRST_STEPS_CHECK_CACHE_MIB, else 256 MiB.
std::uintmax_t user_cache_bound();

} // namespace check
