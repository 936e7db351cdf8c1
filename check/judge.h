// Judges a run as an online judge does: one verdict, and for a text that differs, where it
// first differs and, for the usual mistakes, what the mistake is.
#pragma once

#include "run.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace check {

enum class Kind { same, presentation_error, wrong_output };

// The usual mistakes, as the first difference shows them.
enum class Hint {
    none,
    missing_blank_at_end,
    extra_blank_at_end,
    missing_final_line_end,
    extra_final_line_end,
    cr_lf,
    missing_line,
    extra_line,
    stops_early,
};

struct Difference {
    Kind kind = Kind::same;
    std::size_t line = 0;   // where the first difference is, from 1; 0 when the texts are the same
    std::size_t column = 0; // from 1, counted in bytes
    std::size_t start = 0;  // the byte at which that line starts, the same in both texts
    Hint hint = Hint::none;
};

Difference compare(std::string_view expected, std::string_view found);

// The line that starts at `start`, with its line end if it has one.
std::string_view line_from(std::string_view text, std::size_t start);

// The text with its blanks, line ends and other invisible bytes shown.
std::string visible(std::string_view text);

// A name, or a tool's message, as it is, but with its control characters and the bytes that are
// not UTF-8 shown as visible shows them: so that it cannot drive a terminal, and fits in XML.
// With `keep_layout`, tabs and line ends stay as they are.
std::string printable(std::string_view text, bool keep_layout = false);

// From the best to the worst; a program's verdict is the worst of its cases'.
enum class Verdict {
    accepted,
    presentation_error,
    wrong_answer,
    runtime_error,
    memory_limit,
    time_limit,
    output_limit,
    compilation_error,
    missing, // a program that was required and is not there
};

// The short code of a verdict: AC, PE, WA, RE, MLE, TLE, OLE, CE, MISS.
const char *code(Verdict verdict);

struct Judgement {
    Verdict verdict = Verdict::accepted;
    Difference difference;        // of standard output
    bool unreported_loss = false; // a lost write that the program did not report
};

// A run that must write `expected`, exit 0 and leave standard error empty.
Judgement judge_start(std::string_view expected, const Run &run);

// A run whose standard output could not take the text: it must not crash or hang, and it should
// report the loss through its status, which `strict` requires.
Judgement judge_loss(const Run &run, bool strict);

} // namespace check
