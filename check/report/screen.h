// What the checker prints: for one folder, a line per program and then the details of each one
// not accepted; for a class, a table of verdict codes with a row and a score per folder, the
// class's sums, and then the details.
#pragma once

#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

// With `letters`, accented letters show as themselves (a terminal that takes UTF-8).
std::string screen(const std::vector<FolderResult> &results, const Words &words, bool as_class,
                   bool brief, bool colour, bool letters);

// One round of a watch: a line per program, the details of the first one not accepted, and how
// far the learner has come; `newly_all` when all four have just been accepted.
std::string watch_round(const FolderResult &result, const Words &words, bool colour, bool letters,
                        bool newly_all);

} // namespace check
