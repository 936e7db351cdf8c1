// Says what a judged program got, in a language's words: a verdict's line, and the details that
// show a learner where the mistake is and what it means.
#pragma once

#include "report/shown.h"
#include "result/result.h"
#include "words/words.h"

#include <cstddef>
#include <string>
#include <vector>

namespace check {

// The verdict, and what it adds on the same line: "wrong answer: line 1, column 13".
std::string summary(const Words &words, const CaseRun &how);
std::string summary(const Words &words, const ProgramResult &program);

// The failing case, from how it was started to the texts it wrote, each line ended by "\n".
std::string details(const Words &words, const CaseRun &how, const Style &style = {});

// Why a program is not accepted, from its verdict's line on; empty for one accepted, or not
// there with no file that may have been meant for it.
std::string details(const Words &words, const ProgramResult &program, const Style &style = {});

// The sentence for a Notice that holds for the program ("greeting tried to write outside its
// folder; the sandbox refused it."), without a line end; empty where it does not hold.
std::string notice_text(const Words &words, const ProgramResult &program, Notice notice);

// A class's sums: how many folders have every program accepted, and how many accepted the
// program at `index`, or that none handed it in.
std::string class_sum(const Words &words, const std::vector<FolderResult> &results);
std::string program_sum(const Words &words, const std::vector<FolderResult> &results,
                        std::size_t index);

// What a class's table says of a folder beside its score: why it holds nothing to judge, or
// that it holds no source, how it was taken in, and what the teacher should know; empty for
// none of these. For the learner's own eyes (a gradebook's comment, a feedback page), without
// what concerns another learner or is for the teacher alone: an identical classmate, a note.
std::string remark(const Words &words, const FolderResult &result, bool for_learner = false);

// The checker's own failure, as it says it on standard error.
std::string fault_text(const Words &words, const CheckerFault &fault);

} // namespace check
