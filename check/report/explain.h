// What a good teacher would say of a mistake, in the words' language: each slip in layout, what
// differs in content, the lesson's own classic slips, and the commonest compiler errors.
#pragma once

#include "result/result.h"
#include "words/words.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// For a text that differs: what differs in content, when that has a name; empty otherwise.
std::string content_sentence(const Words &words, const Difference &difference);

// For each kind of character that shows as nothing, or passes for a blank, where the found text
// has it: a sentence that names it and its places.
std::vector<std::string> unseen_sentences(const Words &words, const Difference &difference);

// Each slip in layout, said after a line that introduces them when the content differs too;
// but none of a kind in `left_out`.
std::vector<std::string> slip_sentences(const Words &words, const Difference &difference,
                                        const std::vector<Slip> &left_out = {});

// The slips that a lesson hint of the difference says all there is to say of, and more.
std::vector<Slip> slips_hinted(const CaseRun &how);

// The lesson's hints that the difference matches, at most two: the C++ behind a classic slip.
std::vector<std::string> lesson_hints(const Words &words, const CaseRun &how);

// At most this many, each shorter than `longest_hint` bytes.
constexpr std::size_t most_hints = 2;
constexpr std::size_t longest_hint = 100;

// The compiler's first error, when it is a beginner's common one.
std::optional<CompilerError> compiler_error(std::string_view said);

// One sentence for the compiler's first error, when it is a beginner's common one; else empty.
std::string compiler_sentence(const Words &words, std::string_view said);
// The compiler's sentence, or where none says it, the compiler's first error itself.
std::string compiler_first_sentence(const Words &words, std::string_view said);

// One sentence for the first of the compiler's warnings that says a beginner's mistake; else
// empty.
std::string warning_sentence(const Words &words, std::string_view said);

// The compiler's first error, with the lines that show it and its notes, up to the next error.
std::string first_error(std::string_view said);

// The line of `source` where the compiler's first line puts its error; 0 when it names none.
std::size_t error_line(std::string_view said, std::string_view source);

} // namespace check
