// Whether a source computes logic's results, as the lesson asks: from a and b, with the
// operators it teaches; not as digits written out.
#pragma once

#include "result/result.h"

#include <string>
#include <string_view>

namespace check {

// The source, its comments, texts and characters in quotes left out, names a and b and uses
// &&, || and ! (or and, or, not).
bool computes_results(std::string_view source);

// The first read of input in the source's code (scanf, cin >>, getchar...), where it comes
// before the code's last output (printf, puts, cout, putchar): a read that is no wait for a key
// at the end. Empty where there is none.
std::string read_before_output(std::string_view source);

// The source's last output, in its code: printf, cout, endl or puts; unknown for none.
LineEndBy last_output(std::string_view source);

} // namespace check
