// Widths on a terminal, lines broken at blanks, and bidirectional controls shown by number.
#include "base/text.h"
#include "report/width.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

struct Wrap {
    const char *line;
    std::size_t columns;
    std::size_t indent;
    const char *wrapped;
};

// Never inside a word, but at the blank before it; a word wider than the room is cut where it
// must be; the parts after the first are indented.
const Wrap wraps[] = {
    {"a lição de hoje", 8, 0, "a lição\nde hoje\n"},
    {"#include <cstdio> at the top", 12, 0, "#include\n<cstdio> at\nthe top\n"},
    {"  one two three", 9, 2, "  one two\n  three\n"},
    {"profile        wrong answer: line 3", 30, 15,
     "profile        wrong answer:\n               line 3\n"},
    // Indented by half the width at most.
    {"profile        wrong answer: line 3", 24, 15,
     "profile        wrong\n            answer: line\n            3\n"},
    {"abcdefghij", 4, 0, "abcd\nefgh\nij\n"},
    {"\033[31mred words\033[0m here", 9, 0, "\033[31mred words\033[0m\nhere\n"},
    {"ends with blanks   ", 40, 0, "ends with blanks\n"},
    {"", 10, 0, "\n"},
};

TEST(Width, WrapsAtBlanks)
{
    for (const Wrap &wrap : wraps) {
        EXPECT_EQ(check::wrapped_line(wrap.line, wrap.columns, wrap.indent), wrap.wrapped)
            << wrap.line;
    }
}

TEST(Width, WrapsEachLineUnderItsOwnIndent)
{
    EXPECT_EQ(check::wrapped("top line here\n    deep line here\n", 12),
              "top line\nhere\n    deep\n    line\n    here\n");
    EXPECT_EQ(check::wrapped("a\tb", 20), "a       b\n");
}

TEST(Width, CountsColumnsNotBytes)
{
    EXPECT_EQ(check::width("Letícia"), 7U);
    EXPECT_EQ(check::width("\033[32maccepted\033[0m"), 8U);
    EXPECT_EQ(check::width("\xC2\xB7"), 1U);
    // A letter and its accent apart, as macOS names files: one column, and one character once
    // composed. Without utf8proc, each character counts one.
    std::string apart = "Leti\xCC\x81"
                        "cia";
    EXPECT_EQ(check::width(apart), check::unicode_widths() ? 7U : 8U);
    EXPECT_EQ(check::composed(apart), check::unicode_widths() ? "Letícia" : apart);
    EXPECT_EQ(check::width("\xE7\x8C\xAB"), check::unicode_widths() ? 2U : 1U); // a wide letter
}

TEST(Bidi, ControlsAreShownByNumber)
{
    EXPECT_EQ(check::printable("ab\xE2\x80\xAE"
                               "cd"),
              "ab\\u202Ecd");
    EXPECT_EQ(check::printable("\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C"),
              "\\u2066x\\u2069\\u200F\\u061C");
    EXPECT_EQ(check::visible("a\xE2\x80\xAA", true), "a\\u202A");
    EXPECT_EQ(check::printable("não \xE2\x80\x94 ok"), "não \xE2\x80\x94 ok"); // others stay
}

} // namespace
