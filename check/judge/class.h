// A class judged program by program: `jobs` workers take the compiles and runs of every folder's
// programs, so that a slow folder does not hold the others back. The results keep the folders'
// order. One folder, or one job, is judged in turn on the calling thread.
#pragma once

#include "judge/folder.h"

namespace check {

std::vector<FolderResult> judge_class(const std::vector<std::string> &folders,
                                      const Settings &settings, unsigned jobs);

} // namespace check
