// The verdicts as one self-contained web page, a scoreboard: the class's sums, then a row per
// folder and a cell per program, each with its verdict's code, and each folder's details folded
// under its row.
#pragma once

#include "result/grade.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

std::string html(const std::vector<FolderResult> &results, const Words &words,
                 const Grading &grading);

} // namespace check
