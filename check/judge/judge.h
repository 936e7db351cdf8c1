// Judges a run as an online judge does: one verdict, and for a text that differs, where it
// first differs and, for the usual mistakes, what the mistake is.
#pragma once

#include "run/run.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// Whether two texts are the same, differ in their layout alone (blanks, tabs and line ends), or
// differ in what they say.
enum class Kind { same, layout, content };

// A difference in layout, at one place where the words are the same.
enum class Slip {
    missing_blank_at_end,
    extra_blank_at_end,
    missing_blank_between, // two words, inside a line
    extra_blank_between,
    tab_for_blank,
    missing_line_end, // two lines written as one
    extra_line_end,
    missing_final_line_end,
    extra_final_line_end,
    cr_lf,
    extra_at_start,
    bytes_after_end, // invisible bytes after the text's last line end
    other_blanks,
    count_, // how many there are: the words have a sentence for each
};

struct LayoutSlip {
    Slip slip = Slip::other_blanks;
    std::size_t line = 0; // in the expected text, from 1
    std::string before;   // the words either side of a blank inside a line
    std::string after;
    std::string bytes; // the bytes too many, after the end
};

// What the first difference in content is, where the usual mistakes show it.
enum class Hint {
    none,
    missing_line,
    extra_line,
    stops_early,
    one_byte_too_many,
    accent,         // a letter with an accent where the texts have none
    latin1_accent,  // the same, in a source saved as Latin-1: one byte that is not UTF-8
    no_break_space, // U+00A0, pasted from a web page, where a blank is
    slash_n,        // "/n" written for a line end
    backslash_n,    // "\\n" in the source: a backslash and an n
    count_,
};

struct Difference {
    Kind kind = Kind::same;
    // Where the texts first differ in what they say, or, when only their layout differs, the
    // first byte that does; in the expected text, from 1; 0 when they are the same.
    std::size_t line = 0;
    std::size_t column = 0;         // counted in bytes
    std::size_t expected_start = 0; // the start of the line of each text where that is
    std::size_t found_start = 0;
    Hint hint = Hint::none;
    std::string extra; // for one byte too many: that byte
    // The first few differences in layout before that place, or anywhere when the content is
    // the same.
    std::vector<LayoutSlip> slips;
};

// At most this many slips are kept, and said.
constexpr std::size_t most_slips = 3;

Difference compare(std::string_view expected, std::string_view found);

// The line that starts at `start`, with its line end if it has one.
std::string_view line_from(std::string_view text, std::size_t start);

// The marks that `visible` used, for a legend that explains each of them and nothing else.
struct Marks {
    bool blank = false;
    bool line_end = false; // \n
    bool cr_lf = false;    // \r\n, a Windows program's line end
    bool tab = false;
    bool cr = false; // a lone \r
    bool byte = false;
    bool backslash = false; // a backslash of the text's own, shown doubled
    Marks &operator|=(const Marks &other);
};

// The text with its blanks, line ends and other invisible bytes shown, and its backslashes
// doubled so that none reads as a mark; with `letters`, a letter written in UTF-8 (an accent)
// is shown as itself, for a terminal or a file that takes it. The marks it uses are added to
// `marks`.
std::string visible(std::string_view text, bool letters = false, Marks *marks = nullptr);

// A name, or a tool's message, as it is, but with its control characters and the bytes that are
// not UTF-8 shown as visible shows them, and its bidirectional controls as \u202E: so that it
// cannot drive a terminal, nor turn the text around it, and fits in XML. With `keep_layout`,
// tabs and line ends stay as they are.
std::string printable(std::string_view text, bool keep_layout = false);

// The bytes of the bidirectional control at `at` (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069), which would reorder the text after it on a terminal; 0 when there is none.
std::size_t bidi_control(std::string_view text, std::size_t at);
// That control as its number: \u202E.
std::string bidi_shown(std::string_view control);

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
    count_,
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
