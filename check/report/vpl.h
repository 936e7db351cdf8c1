// The lines Moodle's VPL reads from an evaluation's standard output: a comment's title per
// program (`Comment :=>>-`), its details as preformatted comment lines (`Comment :=>>>`), and
// the grade last (`Grade :=>>`).
#pragma once

#include "result/grade.h"
#include "result/result.h"
#include "words/words.h"

#include <string>

namespace check {

std::string vpl(const FolderResult &result, const Words &words, const Grading &grading);

} // namespace check
