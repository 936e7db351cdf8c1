// Whether a source computes logic's results, as the lesson asks: from a and b, with the
// operators it teaches; not as digits written out.
#pragma once

#include <string_view>

namespace check {

// The source, its comments, texts and characters in quotes left out, names a and b and uses
// &&, || and ! (or and, or, not).
bool computes_results(std::string_view source);

} // namespace check
