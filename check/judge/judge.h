// Judges a run as an online judge does: one verdict, and for a text that differs, where it
// first differs and, for the usual mistakes, what the mistake is.
#pragma once

#include "base/verdict.h"
#include "run/run.h"

#include <string_view>
#include <vector>

namespace check {

// Where the text holds a character that shows as nothing, or passes for a blank.
std::vector<UnseenAt> unseen_in(std::string_view text);

Difference compare(std::string_view expected, std::string_view found);

// A run that must write `expected`, exit 0 and leave standard error empty.
Judgement judge_start(std::string_view expected, const Run &run);

// A run whose standard output could not take the text: it must not crash or hang, and it should
// report the loss through its status, which `strict` requires.
Judgement judge_loss(const Run &run, bool strict);

} // namespace check
