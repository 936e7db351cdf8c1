// What a good teacher would say of a mistake, in the words' language: each slip in layout, what
// differs in content, the lesson's own classic slips, and the commonest compiler errors.
#pragma once

#include "result/result.h"
#include "words/words.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// For a text that differs: what differs in content, when that has a name; empty otherwise.
std::string content_sentence(const Words &words, const Difference &difference);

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

} // namespace check
