// The class's groups of mistakes in words, for a teacher: each with its program, how many folders
// and which, and the sentence that the folders' details say of it.
#pragma once

#include "report/groups.h"
#include "result/result.h"
#include "words/words.h"

#include <cstddef>
#include <string>
#include <vector>

namespace check {

// "s1, s2 and s3".
std::string names_listed(const Words &words, const std::vector<std::string> &names);

// The sentence the details say of what the group found; for the folders' whole groups, the
// line that names them, with `names` listed in it.
std::string group_sentence(const Words &words, const Group &group, const std::string &names);

// The line above a program's group's sentence: "profile, 3 folders: s1, s2 and s3"; empty for
// the folders' whole groups, whose sentence names them.
std::string group_title(const Words &words, const Group &group, const std::string &names);

// The groups' shown names, each as printable makes it safe for a terminal.
std::vector<std::string> shown_names(const std::vector<FolderResult> &results, const Group &group);

// For the screen, under a class's table: a title, then each group's title and sentence, wrapped
// to `columns` when it is not 0; empty when there are no groups.
std::string explain_again(const std::vector<FolderResult> &results, const Words &words,
                          std::size_t columns);

} // namespace check
