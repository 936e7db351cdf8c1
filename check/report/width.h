// How wide a text is on a terminal, and how it is broken into lines that fit one. Widths come
// from utf8proc's Unicode tables where the build has it; elsewhere each character counts one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace check {

// Whether widths come from Unicode's tables (utf8proc), or each character counts one column.
bool unicode_widths();

// The text in NFC, Unicode's composed form: a letter and its accent written apart (as macOS
// writes names) become one character. As it is without utf8proc, or when it is not UTF-8.
std::string composed(std::string_view text);

// The columns a text takes: a colour escape none, a combining accent none, a wide letter two.
std::size_t width(std::string_view text);

// One line broken at blanks so that no part is wider than `columns`, each part after the first
// indented by `indent` blanks; a word wider than the room left is broken where it must be. Each
// part ends in a line end.
std::string wrapped_line(std::string_view line, std::size_t columns, std::size_t indent);

// Every line of a text wrapped so, each indented as it starts; tabs become blanks first.
std::string wrapped(std::string_view text, std::size_t columns);

} // namespace check
