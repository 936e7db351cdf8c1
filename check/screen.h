// What the checker prints: for one folder, a line per program and then the details of each one
// not accepted; for several, a table of verdict codes, a row per folder, and then the details.
#pragma once

#include "folder.h"

#include <string>
#include <vector>

namespace check {

std::string screen(const std::vector<FolderResult> &results, const Words &words, bool brief,
                   bool colour);

} // namespace check
