// The verdicts as a spreadsheet's table (RFC 4180, UTF-8): a row per folder, with each
// program's code, what it scored and the folder's remark.
#pragma once

#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

std::string csv(const std::vector<FolderResult> &results, const Words &words);

} // namespace check
