// A class judged program by program: `jobs` workers take the compiles and runs of every folder's
// programs, so that a slow folder does not hold the others back. The results keep the folders'
// order; one folder's programs are judged at once too. With one job, the folders are judged in
// turn on the calling thread.
#pragma once

#include "judge/folder.h"

namespace check {

// What a class's run says as it goes, for a line that shows how far it is. `begun` and `judged`
// come from the threads that judge; `tick`, from the calling thread, after each of them and a
// few times a second in between.
class ClassProgress {
  public:
    ClassProgress() = default;
    ClassProgress(const ClassProgress &) = delete;
    ClassProgress &operator=(const ClassProgress &) = delete;
    virtual ~ClassProgress() = default;
    virtual void begun(std::size_t folder, std::size_t program) = 0;
    virtual void ended(std::size_t folder, std::size_t program) = 0;
    virtual void judged(std::size_t folder, const FolderResult &result) = 0; // all its programs
    virtual void tick() = 0;
};

// With `progress`, the programs are judged on threads of their own even for one folder or one
// job, so that the calling thread is free to show it.
std::vector<FolderResult> judge_class(const std::vector<std::string> &folders,
                                      const Settings &settings, unsigned jobs,
                                      ClassProgress *progress = nullptr);

} // namespace check
