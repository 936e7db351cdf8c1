// GitHub Classroom's autograding result for one student's repository: `result=` and the base64
// of a JSON object (version, status, max_score, and a test per program with its name, status,
// score and message), a line for the file that $GITHUB_OUTPUT names; and a Markdown summary for
// the one that $GITHUB_STEP_SUMMARY names.
#pragma once

#include "result/grade.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <string_view>

namespace check {

std::string classroom_output(const FolderResult &result, const Words &words,
                             const Grading &grading);
std::string classroom_summary(const FolderResult &result, const Words &words,
                              const Grading &grading);

std::string base64(std::string_view bytes);

} // namespace check
