// Text shown as it is, with what would hide in it or drive a terminal made visible: for the
// screen, the reports and the command's own messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace check {

// The line that starts at `start`, with its line end if it has one.
std::string_view line_from(std::string_view text, std::size_t start);

// The marks that `visible` used, for a legend that explains each of them and nothing else.
struct Marks {
    bool blank = false;
    bool line_end = false; // \n
    bool cr_lf = false;    // \r\n, a Windows program's line end
    bool tab = false;
    bool cr = false; // a lone \r
    bool byte = false;
    bool backslash = false; // a backslash of the text's own, shown doubled
    Marks &operator|=(const Marks &other);
};

// The text with its blanks, line ends and other invisible bytes shown, and its backslashes
// doubled so that none reads as a mark; with `letters`, a letter written in UTF-8 (an accent)
// is shown as itself, for a terminal or a file that takes it. The marks it uses are added to
// `marks`.
std::string visible(std::string_view text, bool letters = false, Marks *marks = nullptr);

// A name, or a tool's message, as it is, but with its control characters and the bytes that are
// not UTF-8 shown as visible shows them, and its bidirectional controls and the characters that
// show as nothing or as a blank that is not one as \u202E, \u200B: so that it cannot drive a
// terminal, nor turn the text around it, nor pass for another, and fits in XML. With
// `keep_layout`, tabs and line ends stay as they are.
std::string printable(std::string_view text, bool keep_layout = false);

// The bytes of the bidirectional control at `at` (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069), which would reorder the text after it on a terminal; 0 when there is none.
std::size_t bidi_control(std::string_view text, std::size_t at);
// That control as its number: \u202E.
std::string bidi_shown(std::string_view control);

} // namespace check
