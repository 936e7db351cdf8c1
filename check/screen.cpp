/*
 * Builds the whole report as one string and leaves the printing to the caller. A single result
 * gives a line per program, any other number a table, and both end with the same details unless
 * `brief` is set. Columns are measured on the plain text and colour is added afterwards, so escape
 * sequences never count towards a width.
 */
#include "screen.h"

#include <algorithm>
#include <cstring>

namespace check {
namespace {

// A column's width on screen: UTF-8 continuation bytes take none.
std::size_t width(std::string_view text)
{
    // "é" is the bytes C3 A9: A9 & C0 is 80, so only C3 counts and the width is 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Text wider than `to` is kept whole, and the two-space gap follows in either case. The comparison
// comes first because the unsigned subtraction would wrap.
std::string padded(std::string_view text, std::size_t to)
{
    return std::string(text) + std::string(to > width(text) ? to - width(text) : 0, ' ') + "  ";
}

// Green for accepted, red for any other verdict, dim for a program that is not there.
std::string painted(bool colour, const std::string &text, Verdict verdict, bool present)
{
    if (!colour) {
        return text;
    }
    const char *escape = !present                       ? "\033[2m"
                         : verdict == Verdict::accepted ? "\033[32m"
                                                        : "\033[31m";
    return escape + text + "\033[0m";
}

std::string note(const Words &words, const FolderResult &result)
{
    std::string names;
    for (const Outcome &outcome : result.outcomes) {
        if (outcome.unreported_loss) {
            names += (names.empty() ? "" : ", ") + std::string(outcome.program);
        }
    }
    return names.empty() ? "" : fill(words.note_unreported, {names}) + "\n";
}

// Empty when there is nothing to say; otherwise it starts with a newline, which the table's caller
// relies on.
std::string details(const Words &words, const FolderResult &result)
{
    std::string text;
    for (const Outcome &outcome : result.outcomes) {
        if (!outcome.details.empty()) {
            text += "\n" + outcome.details;
        }
    }
    std::string noted = note(words, result);
    return noted.empty() ? text : text + "\n" + noted;
}

} // namespace

std::string screen(const std::vector<FolderResult> &results, const Words &words, bool brief,
                   bool colour)
{
    std::string text;
    if (results.size() == 1) {
        for (const Outcome &outcome : results[0].outcomes) {
            bool present = outcome.found != Found::nothing;
            text += padded(outcome.program, 13) +
                    painted(colour, present ? outcome.summary : words.not_there, outcome.verdict,
                            present) +
                    "\n";
        }
        return brief ? text : text + details(words, results[0]);
    }
    std::size_t first = width(words.folder);
    for (const FolderResult &result : results) {
        first = std::max(first, width(printable(result.folder)));
    }
    text += padded(words.folder, first);
    for (const Program &program : programs) {
        // Width 0 leaves just the name and its gap; the last gap is erased below.
        text += padded(program.name, 0);
    }
    text.erase(text.size() - 2);
    text += "\n";
    for (const FolderResult &result : results) {
        std::string row = padded(printable(result.folder), first);
        for (const Outcome &outcome : result.outcomes) {
            bool present = outcome.found != Found::nothing;
            std::string shown = present ? code(outcome.verdict) : "-";
            // Pads to the program's name in the heading: a 2-letter code under a 5-letter name
            // gets 5 - 2 + 2 = 5 spaces. The outcomes must therefore follow the order of
            // `programs`.
            row += painted(colour, shown, outcome.verdict, present) +
                   std::string(std::strlen(outcome.program) - shown.size() + 2, ' ');
        }
        text += row.erase(row.find_last_not_of(' ') + 1) + "\n";
    }
    for (const FolderResult &result : results) {
        std::string shown = details(words, result);
        if (!brief && !shown.empty()) {
            // Drops the leading newline, so that the details start right under the folder's
            // heading.
            text += "\n== " + printable(result.folder) + "\n" + shown.substr(1);
        }
    }
    return text;
}

} // namespace check
