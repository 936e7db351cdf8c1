#include "judge.h"

#include <algorithm>
#include <cstdio>

namespace judge {
namespace {

bool is_layout(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string without_layout(std::string_view text)
{
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return !is_layout(c); });
    return kept;
}

// The line that starts at `start`, with its line end if it has one.
std::string_view line_from(std::string_view text, std::size_t start)
{
    std::string_view rest = text.substr(std::min(start, text.size()));
    std::size_t end = rest.find('\n');
    return rest.substr(0, end == std::string_view::npos ? end : end + 1);
}

// Each line on a line of its own, shown as `visible` shows it.
std::string visible_lines(std::string_view text)
{
    std::string shown;
    for (std::size_t start = 0; start < text.size();) {
        std::string_view line = line_from(text, start);
        shown += "    " + visible(line) + "\n";
        start += line.size();
    }
    return shown.empty() ? "    (nothing)\n" : shown;
}

// Where the texts part: the length of what they share from their start.
std::size_t first_difference(std::string_view expected, std::string_view found)
{
    return static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), found.begin(), found.end()).first -
        expected.begin());
}

const char *name_of(Kind kind)
{
    return kind == Kind::presentation_error ? "presentation error" : "wrong output";
}

} // namespace

Verdict compare(std::string_view expected, std::string_view found)
{
    if (expected == found) {
        return {};
    }
    std::size_t at = first_difference(expected, found);
    std::string_view before = expected.substr(0, at);
    std::size_t last_line_end = before.rfind('\n');
    Verdict verdict;
    verdict.kind = without_layout(expected) == without_layout(found) ? Kind::presentation_error
                                                                     : Kind::wrong_output;
    verdict.line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    verdict.column = last_line_end == std::string_view::npos ? at + 1 : at - last_line_end;
    return verdict;
}

std::string visible(std::string_view text)
{
    std::string shown;
    for (char c : text) {
        switch (c) {
        case ' ': // a middle dot
            shown += "\xC2\xB7";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                char code[5];
                std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
                shown += code;
            } else {
                shown += c;
            }
        }
    }
    return shown.empty() ? "(nothing)" : shown;
}

std::string explain(std::string_view expected, std::string_view found)
{
    Verdict verdict = compare(expected, found);
    if (verdict.kind == Kind::same) {
        return "";
    }
    // The texts agree up to the difference, so its line starts at the same byte in both.
    std::size_t start = first_difference(expected, found) - (verdict.column - 1);
    std::string message = name_of(verdict.kind);
    if (verdict.kind == Kind::presentation_error) {
        message += " (only blanks or line ends differ)";
    }
    message += ": the first difference is on line " + std::to_string(verdict.line) + ", column " +
               std::to_string(verdict.column) + "\n";
    message += "  expected: " + visible(line_from(expected, start)) + "\n";
    message += "  found:    " + visible(line_from(found, start)) + "\n";
    message += "(\xC2\xB7 is a blank, \\n a line end)\n";
    message += "expected, whole:\n" + visible_lines(expected);
    message += "found, whole:\n" + visible_lines(found);
    return message;
}

} // namespace judge
