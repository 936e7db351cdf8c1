// The judge's verdicts on known pairs of texts: the kind of difference, where it starts, and
// which usual mistake it is.
#include "judge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

using check::Hint;
using check::Kind;

struct Pair {
    const char *name;
    std::string_view expected;
    std::string_view found;
    Kind kind;
    std::size_t line;
    std::size_t column;
    Hint hint;
};

void PrintTo(const Pair &pair, std::ostream *os)
{
    *os << pair.name;
}

const Pair pairs[] = {
    {"same", "E:\n1 \n", "E:\n1 \n", Kind::same, 0, 0, Hint::none},
    {"extra_final_line_end", "Hello World", "Hello World\n", Kind::presentation_error, 1, 12,
     Hint::extra_final_line_end},
    {"missing_final_line_end", "0\n", "0", Kind::presentation_error, 1, 2,
     Hint::missing_final_line_end},
    {"missing_blank_at_end", "Hello World! \nA idade", "Hello World!\nA idade",
     Kind::presentation_error, 1, 13, Hint::missing_blank_at_end},
    {"extra_blank_at_end", "E:\n1 \n", "E: \n1 \n", Kind::presentation_error, 1, 3,
     Hint::extra_blank_at_end},
    {"blank_where_none_belongs", "Hello World! \nA idade de Telva e:15\n",
     "Hello World! \nA idade de Telva e: 15\n", Kind::presentation_error, 2, 20, Hint::none},
    {"cr_lf", "E:\n", "E:\r\n", Kind::presentation_error, 1, 3, Hint::cr_lf},
    // As a Windows program writes them, with CR LF line ends.
    {"missing_blank_before_cr_lf", "A \r\nB", "A\r\nB", Kind::presentation_error, 1, 2,
     Hint::missing_blank_at_end},
    {"extra_final_cr_lf", "Hello World", "Hello World\r\n", Kind::presentation_error, 1, 12,
     Hint::extra_final_line_end},
    {"wrong_digit", "E:\n1 \nOu:\n1 \nNao:\n0\n", "E:\n1 \nOu:\n1 \nNao:\n1\n", Kind::wrong_output,
     6, 1, Hint::none},
    {"missing_line", "E:\n1 \nOu:\n1 \n", "E:\n1 \n1 \n", Kind::wrong_output, 3, 1,
     Hint::missing_line},
    {"extra_line", "E:\n1 \n", "E:\nE:\n1 \n", Kind::wrong_output, 2, 1, Hint::extra_line},
    {"extra_line_sharing_a_start", "E:\nOu:\n", "E:\nOu: x\nOu:\n", Kind::wrong_output, 2, 4,
     Hint::extra_line},
    {"stops_early", "E:\n1 \nOu:\n1 \n", "E:\n1 \n", Kind::wrong_output, 3, 1, Hint::stops_early},
    {"nothing_written", "Hello World", "", Kind::wrong_output, 1, 1, Hint::stops_early},
    {"stops_within_a_line", "Hello World", "Hello", Kind::wrong_output, 1, 6, Hint::none},
};

class Judges : public testing::TestWithParam<Pair> {};

TEST_P(Judges, KindPlaceAndHint)
{
    const Pair &pair = GetParam();
    check::Difference difference = check::compare(pair.expected, pair.found);
    EXPECT_EQ(difference.kind, pair.kind);
    EXPECT_EQ(difference.line, pair.line);
    EXPECT_EQ(difference.column, pair.column);
    EXPECT_EQ(difference.hint, pair.hint);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Judges, testing::ValuesIn(pairs),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Visible, ShowsInvisibleBytes)
{
    EXPECT_EQ(check::visible(" \t\r\n\x01\xC3"), "\xC2\xB7\\t\\r\\n\\x01\\xC3");
}

} // namespace
