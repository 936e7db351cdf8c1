// Gradescope's results.json for one student's submission: the score, a plain output for the
// whole, and a test per program with its name, score, maximum, status and output.
#pragma once

#include "result/grade.h"
#include "result/result.h"
#include "words/words.h"

#include <string>

namespace check {

std::string gradescope(const FolderResult &result, const Words &words, const Grading &grading);

} // namespace check
