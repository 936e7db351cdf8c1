// The grade's options: --points=profile=3,logic=2 (1 each by default), --scale=10, and
// --credit=PE=0.5 (a share of a program's points for a verdict). Each returns false for a value
// it does not take.
#pragma once

#include "result/grade.h"

#include <string_view>

namespace check {

bool parse_points(std::string_view list, Grading &grading);
bool parse_scale(std::string_view text, Grading &grading);
bool parse_credit(std::string_view list, Grading &grading);

} // namespace check
