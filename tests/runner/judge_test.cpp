// The judge's verdicts on known pairs of texts: the kind of difference and where it starts.
#include "judge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct Pair {
    const char *name;
    std::string_view expected;
    std::string_view found;
    judge::Kind kind;
    std::size_t line;
    std::size_t column;
};

void PrintTo(const Pair &pair, std::ostream *os)
{
    *os << pair.name;
}

using judge::Kind;

const Pair pairs[] = {
    {"same", "E:\n1 \n", "E:\n1 \n", Kind::same, 0, 0},
    {"extra_final_line_end", "Hello World", "Hello World\n", Kind::presentation_error, 1, 12},
    {"missing_final_line_end", "0\n", "0", Kind::presentation_error, 1, 2},
    {"missing_blank_before_line_end", "Hello World! \nA idade", "Hello World!\nA idade",
     Kind::presentation_error, 1, 13},
    {"blank_where_none_belongs", "Hello World! \nA idade de Telva e:15\n",
     "Hello World! \nA idade de Telva e: 15\n", Kind::presentation_error, 2, 20},
    {"carriage_return", "E:\n", "E:\r\n", Kind::presentation_error, 1, 3},
    {"wrong_digit", "E:\n1 \nOu:\n1 \nNao:\n0\n", "E:\n1 \nOu:\n1 \nNao:\n1\n", Kind::wrong_output,
     6, 1},
    {"missing_line", "E:\n1 \nOu:\n1 \n", "E:\n1 \n", Kind::wrong_output, 3, 1},
    {"nothing_written", "Hello World", "", Kind::wrong_output, 1, 1},
};

class Judges : public testing::TestWithParam<Pair> {};

TEST_P(Judges, KindAndPlace)
{
    const Pair &pair = GetParam();
    judge::Verdict verdict = judge::compare(pair.expected, pair.found);
    EXPECT_EQ(verdict.kind, pair.kind);
    EXPECT_EQ(verdict.line, pair.line);
    EXPECT_EQ(verdict.column, pair.column);
    EXPECT_EQ(judge::explain(pair.expected, pair.found).empty(), pair.kind == Kind::same);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Judges, testing::ValuesIn(pairs),
                         [](const auto &info) { return std::string(info.param.name); });

// The message names the verdict and the place, and shows both lines with their blanks.
TEST(Explains, ShowsBothLinesAndTheWholeTexts)
{
    std::string message = judge::explain("Hello World! \nA\n", "Hello World!\nA\n");
    EXPECT_EQ(message.rfind("presentation error (only blanks or line ends differ): the first "
                            "difference is on line 1, column 13\n",
                            0),
              0U)
        << message;
    EXPECT_NE(message.find("  expected: Hello\xC2\xB7World!\xC2\xB7\\n\n"), std::string::npos)
        << message;
    EXPECT_NE(message.find("  found:    Hello\xC2\xB7World!\\n\n"), std::string::npos) << message;
    EXPECT_NE(message.find("found, whole:\n    Hello\xC2\xB7World!\\n\n    A\\n\n"),
              std::string::npos)
        << message;
}

TEST(Explains, ShowsWhatIsMissing)
{
    std::string message = judge::explain("E:\n1 \nOu:\n", "E:\n1 \n");
    EXPECT_NE(message.find("wrong output: the first difference is on line 3, column 1\n"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("  found:    (nothing)\n"), std::string::npos) << message;
}

TEST(Visible, ShowsInvisibleBytes)
{
    EXPECT_EQ(judge::visible(" \t\r\n\x01"), "\xC2\xB7\\t\\r\\n\\x01");
    EXPECT_EQ(judge::visible(""), "(nothing)");
}

} // namespace
