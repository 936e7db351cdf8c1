// The order a person reads a class's names in: letters compared without their accents and case
// (Í as I, é as e), and names that compare alike in their bytes' order.
#pragma once

#include <string>
#include <string_view>

namespace check {

// The name folded for comparing: without accents, in lower case.
std::string folded_name(std::string_view name);

bool read_before(const std::string &a, const std::string &b);

} // namespace check
