// The top of the scoreboard page, what a teacher reads first: what to explain again, each group
// linking to its folders' rows; and a picture of the class, a bar of each program's verdicts
// drawn in inline SVG, with its numbers in text beside it, so that it reads without colour.
#pragma once

#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

// The id of a folder's rows on the page, which the groups link to.
std::string folder_anchor(std::size_t folder);

// The groups of what to explain again, as a section.
std::string explain_again_section(const std::vector<FolderResult> &results, const Words &words);

// Each program's bar of verdicts, as a section.
std::string picture_section(const std::vector<FolderResult> &results, const Words &words);

// The rules both sections are drawn by, and a script that opens a folder's details when a link
// leads to it.
extern const char *const glance_style;
extern const char *const glance_script;

} // namespace check
