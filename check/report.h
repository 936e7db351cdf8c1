// Says what a judged run got, in a language's words: a verdict's line, and the details that
// show a learner where the mistake is.
#pragma once

#include "judge.h"
#include "words.h"

#include <string>
#include <string_view>
#include <vector>

namespace check {

// How a program was started, and what it had to write.
struct Case {
    const char *program;
    const std::vector<std::string> &args;
    Input input;
    Output output;
    std::string_view expected;
    double seconds; // the time limit
};

// The verdict, and what it adds on the same line: "wrong answer: line 1, column 13".
std::string summary(const Words &words, const Judgement &judgement, const Run &run,
                    const Case &how);

// The failing case, from how it was started to the texts it wrote, each line ended by "\n".
std::string details(const Words &words, const Judgement &judgement, const Run &run,
                    const Case &how);

// The text's lines, indented and shown as `visible` shows them (or as they are, for a tool's
// own messages), cut after `most` lines.
std::string shown_lines(const Words &words, std::string_view text, std::size_t most,
                        bool as_they_are = false);

} // namespace check
