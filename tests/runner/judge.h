// Compares what a program wrote with what it must write, in the words of a judge: which kind of
// difference, where it starts, and what stands there on each side.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace judge {

enum class Kind { same, presentation_error, wrong_output };

struct Verdict {
    Kind kind = Kind::same;
    std::size_t line = 0;   // where the first difference is, from 1; 0 when the texts are the same
    std::size_t column = 0; // from 1, counted in bytes
};

Verdict compare(std::string_view expected, std::string_view found);

// The text with its blanks, line ends and other invisible bytes shown.
std::string visible(std::string_view text);

// The failure message for two texts that differ; empty when they are the same.
std::string explain(std::string_view expected, std::string_view found);

} // namespace judge
