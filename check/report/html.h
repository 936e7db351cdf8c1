// The verdicts as one self-contained web page, a scoreboard: the class's sums, then a row per
// folder and a cell per program, each with its verdict's code, and each folder's details folded
// under its row.
#pragma once

#include "report/context.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

// It says when it was made, by which checker, and with which limits, points and programs
// required; a small script sorts it by a column, and without one it is the same page.
std::string html(const std::vector<FolderResult> &results, const Words &words,
                 const Context &context);

} // namespace check
