// Text made visible: the marks for blanks and line ends, and the escapes for what a terminal
// would act on.
#include "base/text.h"

#include <algorithm>
#include <cstdio>

namespace check {

std::string_view line_from(std::string_view text, std::size_t start)
{
    std::string_view rest = text.substr(std::min(start, text.size()));
    std::size_t end = rest.find('\n');
    return rest.substr(0, end == std::string_view::npos ? end : end + 1);
}

namespace {

// The length of a well-formed UTF-8 sequence that starts at `at`, or 0: no overlong form,
// surrogate, value past U+10FFFF, C1 control, U+FFFE or U+FFFF.
std::size_t utf8_length(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = byte < 0x80                    ? 1
                         : byte >= 0xC2 && byte <= 0xDF ? 2
                         : byte >= 0xE0 && byte <= 0xEF ? 3
                         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                        : 0;
    std::string_view sequence = text.substr(at, length);
    if (length == 0 || sequence.size() < length ||
        !std::all_of(sequence.begin() + 1, sequence.end(),
                     [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; })) {
        return 0;
    }
    if (length == 1) {
        return 1;
    }
    auto second = static_cast<unsigned char>(sequence[1]);
    bool bad = (byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0) ||
               (byte == 0xF0 && second < 0x90) || (byte == 0xF4 && second >= 0x90) ||
               (byte == 0xC2 && second < 0xA0) ||
               (byte == 0xEF && second == 0xBF && static_cast<unsigned char>(sequence[2]) >= 0xBE);
    return bad ? 0 : length;
}

// A character that shows as nothing, or as a blank that is not one, or that turns the line
// around: shown by its bytes, so that it cannot pass for a blank nor drive the terminal.
bool invisible(std::string_view letter)
{
    if (letter.size() == 2) {
        return letter == "\xC2\xA0" || letter == "\xC2\xAD"; // no-break space, soft hyphen
    }
    if (letter.size() != 3) {
        return false;
    }
    auto second = static_cast<unsigned char>(letter[1]);
    auto third = static_cast<unsigned char>(letter[2]);
    unsigned point = (static_cast<unsigned char>(letter[0]) & 0x0FU) << 12 | (second & 0x3FU) << 6 |
                     (third & 0x3FU);
    // The Hangul fillers and the Mongolian vowel separator show as nothing too.
    return (point >= 0x2000 && point <= 0x200F) || (point >= 0x2028 && point <= 0x202F) ||
           (point >= 0x205F && point <= 0x206F) || point == 0x3000 || point == 0xFEFF ||
           point == 0x115F || point == 0x1160 || point == 0x180E || point == 0x3164 ||
           point == 0xFFA0;
}

std::string escaped_byte(char c)
{
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
    return escape;
}

} // namespace

std::size_t bidi_control(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0U;
    };
    if (byte(0) == 0xD8 && byte(1) == 0x9C) {
        return 2; // U+061C
    }
    bool marks = byte(0) == 0xE2 && byte(1) == 0x80 &&
                 (byte(2) == 0x8E || byte(2) == 0x8F || (byte(2) >= 0xAA && byte(2) <= 0xAE));
    bool isolates = byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;
    return marks || isolates ? 3 : 0;
}

std::string bidi_shown(std::string_view control)
{
    unsigned number = 0;
    if (control.size() == 2) {
        number = (static_cast<unsigned char>(control[0]) & 0x1FU) << 6U |
                 (static_cast<unsigned char>(control[1]) & 0x3FU);
    } else if (control.size() == 3) {
        number = (static_cast<unsigned char>(control[0]) & 0x0FU) << 12U |
                 (static_cast<unsigned char>(control[1]) & 0x3FU) << 6U |
                 (static_cast<unsigned char>(control[2]) & 0x3FU);
    }
    char shown[8];
    std::snprintf(shown, sizeof shown, "\\u%04X", number);
    return shown;
}

Marks &Marks::operator|=(const Marks &other)
{
    blank = blank || other.blank;
    line_end = line_end || other.line_end;
    cr_lf = cr_lf || other.cr_lf;
    tab = tab || other.tab;
    cr = cr || other.cr;
    byte = byte || other.byte;
    backslash = backslash || other.backslash;
    return *this;
}

namespace {

// One byte as `visible` shows it, with the mark that it uses.
std::string shown_byte(std::string_view text, std::size_t i, Marks &used)
{
    char c = text[i];
    switch (c) {
    case ' ': // a middle dot
        used.blank = true;
        return "\xC2\xB7";
    case '\\':
        used.backslash = true;
        return "\\\\";
    case '\n':
        used.line_end = used.line_end || i == 0 || text[i - 1] != '\r';
        return "\\n";
    case '\r':
        (i + 1 < text.size() && text[i + 1] == '\n' ? used.cr_lf : used.cr) = true;
        return "\\r";
    case '\t':
        used.tab = true;
        return "\\t";
    default:
        break;
    }
    bool plain = static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    used.byte = used.byte || !plain;
    return plain ? std::string(1, c) : escaped_byte(c);
}

} // namespace

std::string visible(std::string_view text, bool letters, Marks *marks)
{
    Marks used;
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t letter =
            letters && static_cast<unsigned char>(text[i]) >= 0x80 ? utf8_length(text, i) : 0;
        if (std::size_t control = letter > 1 ? bidi_control(text, i) : 0; control > 0) {
            shown += bidi_shown(text.substr(i, control));
            i += control - 1;
        } else if (letter > 1 && !invisible(text.substr(i, letter))) {
            shown += text.substr(i, letter);
            i += letter - 1;
        } else {
            shown += shown_byte(text, i, used);
        }
    }
    if (marks != nullptr) {
        *marks |= used;
    }
    return shown;
}

std::string printable(std::string_view text, bool keep_layout)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = utf8_length(text, i);
        bool control = length == 1 && (byte < 0x20 || byte == 0x7F) &&
                       !(keep_layout && (byte == '\t' || byte == '\n'));
        if (std::size_t bidi = length > 1 ? bidi_control(text, i) : 0; bidi > 0) {
            shown += bidi_shown(text.substr(i, bidi));
            i += bidi;
        } else if (length > 1 && invisible(text.substr(i, length))) {
            // So that two names that look alike, one with a character that shows as nothing
            // (U+200B, U+FEFF, U+3164), read as different.
            shown += bidi_shown(text.substr(i, length));
            i += length;
        } else if (length > 0 && !control) {
            shown += text.substr(i, length);
            i += length;
        } else {
            shown += escaped_byte(text[i]);
            ++i;
        }
    }
    return shown;
}

} // namespace check
