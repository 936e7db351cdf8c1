// A class's programs, every folder's, judged by a pool of workers in the folders' order.
#include "judge/class.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace check {

std::vector<FolderResult> judge_class(const std::vector<std::string> &folders,
                                      const Settings &settings, unsigned jobs)
{
    std::vector<FolderResult> results(folders.size());
    if (folders.size() == 1 || jobs <= 1) { // in turn, on this thread, which starts no other
        std::transform(folders.begin(), folders.end(), results.begin(),
                       [&](const std::string &folder) { return judge_folder(folder, settings); });
        return results;
    }
    std::transform(folders.begin(), folders.end(), results.begin(),
                   [&](const std::string &folder) { return unjudged_folder(folder, settings); });
    // A task is a folder and one of its programs, in the table's order; each has its own trouble.
    std::size_t per_folder = std::size(programs);
    std::size_t tasks = results.size() * per_folder;
    std::vector<FolderResult> troubles(tasks);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t task = next++; task < tasks; task = next++) {
            judge_one(results[task / per_folder], task % per_folder, settings, troubles[task]);
        }
    };
    // The main thread runs nothing itself: what the runs leave behind comes back to it (see
    // run/processes_linux.cpp), where each worker finds it.
    std::vector<std::thread> workers;
    for (std::size_t n = 0; n < std::min<std::size_t>(jobs, tasks); ++n) {
        workers.emplace_back(work);
    }
    for (std::thread &worker : workers) {
        worker.join();
    }
    // A folder's fault is its first program's, as when its programs are judged in turn.
    for (std::size_t task = 0; task < tasks; ++task) {
        FolderResult &result = results[task / per_folder];
        if (!checker_failed(result) && checker_failed(troubles[task])) {
            result.fault = troubles[task].fault;
        }
    }
    for (FolderResult &result : results) {
        unnamed_once(result);
    }
    return results;
}

} // namespace check
