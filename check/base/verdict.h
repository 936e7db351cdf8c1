// The words every layer shares for what a judged run came to: its verdict, and how its text
// differs from the one expected.
#pragma once

#include <cstddef>
#include <string>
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
    accent,           // a letter with an accent where the texts have none
    latin1_accent,    // the same, in a source saved as Latin-1: one byte that is not UTF-8
    no_break_space,   // U+00A0, pasted from a web page, where a blank is
    slash_n,          // "/n" written for a line end
    backslash_n,      // "\\n" in the source: a backslash and an n
    goes_on,          // the text whole, and more after it
    extra_after_word, // a character too many just after a word, where a blank follows it
    count_,
};

// A character that shows as nothing, or as a blank that is not one: pasted from a web page or a
// document, or written as a byte of its own.
enum class Unseen { byte_order_mark, zero_width_space, nul, no_break_space, count_ };

struct UnseenAt {
    Unseen what = Unseen::nul;
    std::size_t line = 0;   // in the found text, from 1
    std::size_t column = 0; // counted in characters, from 1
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
    std::string extra;  // for one byte too many: that byte
    std::string before; // for a character too many after a word: that word
    // The first few differences in layout before that place, or anywhere when the content is
    // the same.
    std::vector<LayoutSlip> slips;
    // The slips past the first few, said in words but in no report's list of them.
    std::vector<LayoutSlip> more_slips;
    // Each character of the found text that shows as nothing, or passes for a blank.
    std::vector<UnseenAt> unseen;
};

// At most this many slips are listed; the rest are kept apart, up to `most_kept` in all.
constexpr std::size_t most_slips = 3;
constexpr std::size_t most_kept = 100;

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

} // namespace check
