// Says what a judged run got, in a language's words: a verdict's line, and the details that
// show a learner where the mistake is.
#pragma once

#include "result.h"
#include "words.h"

#include <string>
#include <string_view>
#include <vector>

namespace check {

// The verdict, and what it adds on the same line: "wrong answer: line 1, column 13".
std::string summary(const Words &words, const Shown &how);
std::string summary(const Words &words, const ProgramResult &program);

// The failing case, from how it was started to the texts it wrote, each line ended by "\n".
std::string details(const Words &words, const Shown &how, bool with_legend = true);

// Why a program is not accepted, from its verdict's line on; empty for one accepted or not
// there. Without `with_legend`, the line that explains the marks is left for the caller to say
// once.
std::string details(const Words &words, const ProgramResult &program, bool with_legend = true);

// What a class's table says of a folder beside its score: why it holds nothing to judge, or
// that it holds no source; empty for any other.
std::string remark(const Words &words, const FolderResult &result);

// Whether a program's details use the marks that the legend explains.
bool uses_legend(const ProgramResult &program);

// The legend, for texts with these line ends.
std::string legend(const Words &words, bool cr_lf);

// A text as text in XML or HTML, never as markup: printable, so UTF-8 with no control byte
// that XML 1.0 refuses, and with & < > " ' as entities.
std::string markup(std::string_view text);

// The text's lines, indented and shown as `visible` shows them (or as they are, for a tool's
// own messages), cut after `most` lines.
std::string shown_lines(const Words &words, std::string_view text, std::size_t most,
                        bool as_they_are = false);

} // namespace check
