// A class's programs, every folder's, judged by a pool of workers in the folders' order.
#include "judge/class.h"

#include "compile/worth.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace check {
namespace {

// Wakes the calling thread when a worker has news for the progress, and tells it when all is
// done.
class News {
  public:
    void told(bool task_done)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ += task_done ? 1 : 0;
        }
        changed_.notify_one();
    }

    // Ticks the progress after each piece of news, and a few times a second in between, until
    // every task is done.
    void show(ClassProgress &progress, std::size_t tasks)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (done_ < tasks) {
            changed_.wait_for(lock, std::chrono::milliseconds(250));
            lock.unlock();
            progress.tick();
            lock.lock();
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t done_ = 0; // tasks
};

// A folder's fault is its first program's, as when its programs are judged in turn; a source
// named for no program is said once.
void finish_folder(FolderResult &result, const FolderResult *troubles, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!checker_failed(result) && checker_failed(troubles[i])) {
            result.fault = troubles[i].fault;
        }
    }
    unnamed_once(result);
}

// The sources the class's folders hold, to be compiled.
std::vector<std::string> sources_of(const std::vector<FolderResult> &results)
{
    std::vector<std::string> sources;
    for (const FolderResult &result : results) {
        for (const ProgramResult &program : result.programs) {
            if (program.found == Found::source) {
                sources.push_back(result.folder + "/" + program.program + ".cpp");
            }
        }
    }
    return sources;
}

// With one job, the folders in turn on this thread, which starts no other.
void judge_in_turn(std::vector<FolderResult> &results, const Settings &settings)
{
    for (FolderResult &result : results) {
        for (std::size_t i = 0; i < result.programs.size() && !checker_failed(result); ++i) {
            judge_one(result, i, settings, result);
        }
        unnamed_once(result);
    }
}

} // namespace

std::vector<FolderResult> judge_class(const std::vector<std::string> &folders,
                                      const Settings &settings, unsigned jobs,
                                      ClassProgress *progress)
{
    std::vector<FolderResult> results(folders.size());
    std::transform(folders.begin(), folders.end(), results.begin(),
                   [&](const std::string &folder) { return unjudged_folder(folder, settings); });
    // A task is a folder and one of its programs, in the table's order; each has its own trouble.
    std::size_t per_folder = std::size(programs);
    std::size_t tasks = results.size() * per_folder;
    auto at_once = static_cast<unsigned>(std::min<std::size_t>(std::max(jobs, 1U), tasks));
    expect_sources(sources_of(results), at_once);
    if (progress == nullptr && at_once <= 1) {
        judge_in_turn(results, settings);
        return results;
    }
    std::vector<FolderResult> troubles(tasks);
    std::vector<std::atomic<std::size_t>> left(results.size()); // each folder's tasks not done
    std::for_each(left.begin(), left.end(),
                  [&](std::atomic<std::size_t> &count) { count = per_folder; });
    std::atomic<std::size_t> next{0};
    News news;
    auto work = [&] {
        for (std::size_t task = next++; task < tasks; task = next++) {
            std::size_t folder = task / per_folder;
            if (progress != nullptr) {
                progress->begun(folder, task % per_folder);
                news.told(false);
            }
            judge_one(results[folder], task % per_folder, settings, troubles[task]);
            if (progress != nullptr) {
                progress->ended(folder, task % per_folder);
            }
            if (--left[folder] == 0) { // the last of its tasks: no other thread touches it now
                finish_folder(results[folder], &troubles[folder * per_folder], per_folder);
                if (progress != nullptr) {
                    progress->judged(folder, results[folder]);
                }
            }
            news.told(true);
        }
    };
    // The main thread runs nothing itself: what the runs leave behind comes back to it (see
    // run/processes_linux.cpp), where each worker finds it. It shows the progress, when there
    // is one.
    std::vector<std::thread> workers;
    for (unsigned n = 0; n < at_once; ++n) {
        workers.emplace_back(work);
    }
    if (progress != nullptr) {
        news.show(*progress, tasks);
    }
    for (std::thread &worker : workers) {
        worker.join();
    }
    return results;
}

} // namespace check
