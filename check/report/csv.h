// The verdicts as a spreadsheet's table (RFC 4180, UTF-8): a row per folder, with each
// program's code, what it scored, its grade when one is asked for, and the folder's remark;
// the platform's id for the student, in a column of its own, when a folder's name holds one.
#pragma once

#include "result/grade.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

std::string csv(const std::vector<FolderResult> &results, const Words &words,
                const Grading &grading);

} // namespace check
