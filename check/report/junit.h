// The verdicts as a JUnit XML report, as CI services read one: a testsuite per folder, a
// testcase per program, a failure for each one not accepted.
#pragma once

#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

std::string junit(const std::vector<FolderResult> &results, const Words &words);

} // namespace check
