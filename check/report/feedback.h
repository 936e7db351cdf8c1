// One student's feedback as a page that needs nothing else: each program's verdict and why, the
// score and grade, and when and how it was judged; and the pages of a class, each under the name
// by which Moodle's "upload multiple feedback files in a zip" finds its student.
#pragma once

#include "report/context.h"
#include "report/moodle.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <utility>
#include <vector>

namespace check {

std::string feedback_page(const FolderResult &result, const Words &words, const Context &context);

// Each student's page, as a path in the zip and its bytes; a folder with no ID has none. A
// group's folder has one for each of its members that the worksheet named.
std::vector<std::pair<std::string, std::string>>
feedback_files(const std::vector<FolderResult> &results, const Words &words, const Context &context,
               const GroupMembers &members = {});

} // namespace check
