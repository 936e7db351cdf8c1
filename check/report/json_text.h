// JSON's pieces, for the reports that gradebooks read: a text as a string, a number, and an
// object or an array from pieces already written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace check {

// A string: UTF-8 as it is, control bytes escaped, and each byte that is not UTF-8 written as
// U+FFFD, so that any text a program wrote makes valid JSON.
std::string json_string(std::string_view text);

// A number as JSON writes it: no exponent for the sizes a report holds, no trailing zeros.
std::string json_number(double value);
std::string json_number(long long value);
std::string json_bool(bool value);

// {"name": value, ...} and [value, ...], from values already written as JSON.
using Member = std::pair<std::string_view, std::string>;
std::string json_object(std::initializer_list<Member> members);
std::string json_object(const std::vector<Member> &members);
std::string json_array(const std::vector<std::string> &values);
std::string json_strings(const std::vector<std::string> &texts);

} // namespace check
