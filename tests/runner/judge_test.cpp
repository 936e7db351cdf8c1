// The judge's verdicts on known pairs of texts: the kind of difference, where it starts, and
// which usual mistake it is.
#include "base/text.h"
#include "judge/computed.h"
#include "judge/crash.h"
#include "judge/judge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using check::Hint;
using check::Kind;
using check::Slip;

struct Pair {
    const char *name;
    std::string_view expected;
    std::string_view found;
    Kind kind;
    std::size_t line; // of the place: the first difference in content, else in layout
    std::size_t column;
    Hint hint;
    std::vector<Slip> slips;
};

void PrintTo(const Pair &pair, std::ostream *os)
{
    *os << pair.name;
}

constexpr std::string_view profile = "Hello World! \n"
                                     "A idade de Telva e:15\n"
                                     "Ela possui a altura de:1.600000\n"
                                     "O seu tipo de sangue e:O\n";

const Pair pairs[] = {
    {"same", "E:\n1 \n", "E:\n1 \n", Kind::same, 0, 0, Hint::none, {}},
    // Layout alone: each slip, said where it is.
    {"extra_final_line_end",
     "Hello World",
     "Hello World\n",
     Kind::layout,
     1,
     12,
     Hint::none,
     {Slip::extra_final_line_end}},
    {"missing_final_line_end",
     "0\n",
     "0",
     Kind::layout,
     1,
     2,
     Hint::none,
     {Slip::missing_final_line_end}},
    {"missing_blank_at_end",
     "Hello World! \nA idade",
     "Hello World!\nA idade",
     Kind::layout,
     1,
     13,
     Hint::none,
     {Slip::missing_blank_at_end}},
    {"extra_blank_at_end",
     "E:\n1 \n",
     "E: \n1 \n",
     Kind::layout,
     1,
     3,
     Hint::none,
     {Slip::extra_blank_at_end}},
    {"extra_blank_at_last_end",
     "Hello World",
     "Hello World ",
     Kind::layout,
     1,
     12,
     Hint::none,
     {Slip::extra_blank_at_end}},
    {"extra_blank_between",
     "A idade de Telva e:15\n",
     "A idade de Telva e: 15\n",
     Kind::layout,
     1,
     20,
     Hint::none,
     {Slip::extra_blank_between}},
    {"missing_blank_between",
     "Hello World",
     "HelloWorld",
     Kind::layout,
     1,
     6,
     Hint::none,
     {Slip::missing_blank_between}},
    {"tab_for_blank",
     "Hello World",
     "Hello\tWorld",
     Kind::layout,
     1,
     6,
     Hint::none,
     {Slip::tab_for_blank}},
    {"missing_line_end",
     "E:\n1 \n",
     "E:1 \n",
     Kind::layout,
     1,
     3,
     Hint::none,
     {Slip::missing_line_end}},
    {"extra_line_end",
     "E:\n1 \n",
     "E:\n\n1 \n",
     Kind::layout,
     2,
     1,
     Hint::none,
     {Slip::extra_line_end}},
    {"cr_lf", "E:\n", "E:\r\n", Kind::layout, 1, 3, Hint::none, {Slip::cr_lf}},
    {"extra_at_start", "E:\n", "\nE:\n", Kind::layout, 1, 1, Hint::none, {Slip::extra_at_start}},
    {"one_blank_after_the_end",
     "0\n",
     "0\n ",
     Kind::layout,
     2,
     1,
     Hint::none,
     {Slip::bytes_after_end}},
    {"three_slips_of_four",
     "A B C D E\n",
     "AB C  D\tE \n",
     Kind::layout,
     1,
     2,
     Hint::none,
     {Slip::missing_blank_between, Slip::extra_blank_between, Slip::tab_for_blank}},
    // As a Windows program writes them, with CR LF line ends.
    {"missing_blank_before_cr_lf",
     "A \r\nB",
     "A\r\nB",
     Kind::layout,
     1,
     2,
     Hint::none,
     {Slip::missing_blank_at_end}},
    {"extra_final_cr_lf",
     "Hello World",
     "Hello World\r\n",
     Kind::layout,
     1,
     12,
     Hint::none,
     {Slip::extra_final_line_end}},
    // Content: the place is its first difference, past any slip of layout before it.
    {"slip_then_wrong_value",
     profile,
     "Hello World!\nA idade de Telva e:15\nEla possui a altura de:1.6\nO seu tipo de sangue e:O\n",
     Kind::content,
     3,
     27,
     Hint::none,
     {Slip::missing_blank_at_end}},
    {"slip_just_before_the_difference",
     "Hello World! \nA",
     "Hello World!\nB",
     Kind::content,
     2,
     1,
     Hint::none,
     {Slip::missing_blank_at_end}},
    {"wrong_digit",
     "E:\n1 \nOu:\n1 \nNao:\n0\n",
     "E:\n1 \nOu:\n1 \nNao:\n1\n",
     Kind::content,
     6,
     1,
     Hint::none,
     {}},
    {"lone_cr_is_content",
     "E:\n",
     "E:\r",
     Kind::content,
     1,
     3,
     Hint::one_byte_too_many,
     {Slip::missing_final_line_end}},
    {"one_byte_too_many",
     "Hello World",
     "Hello World\x7F",
     Kind::content,
     1,
     12,
     Hint::one_byte_too_many,
     {}},
    {"accent",
     "A idade de Telva e:15\n",
     "A idade de Telva \xC3\xA9:15\n",
     Kind::content,
     1,
     18,
     Hint::accent,
     {}},
    {"missing_line",
     "E:\n1 \nOu:\n1 \n",
     "E:\n1 \n1 \n",
     Kind::content,
     3,
     1,
     Hint::missing_line,
     {}},
    {"extra_line", "E:\n1 \n", "E:\nE:\n1 \n", Kind::content, 2, 1, Hint::extra_line, {}},
    {"extra_line_sharing_a_start",
     "E:\nOu:\n",
     "E:\nOu: x\nOu:\n",
     Kind::content,
     2,
     4,
     Hint::extra_line,
     {}},
    {"stops_early", "E:\n1 \nOu:\n1 \n", "E:\n1 \n", Kind::content, 3, 1, Hint::stops_early, {}},
    {"nothing_written", "Hello World", "", Kind::content, 1, 1, Hint::stops_early, {}},
    {"stops_within_a_line", "Hello World", "Hello", Kind::content, 1, 7, Hint::none, {}},
    // Slips after the first difference in content: between the words both texts end with, and
    // after the last.
    {"byte_and_line_end_too_many",
     "Hello World",
     "Hello World!\n",
     Kind::content,
     1,
     12,
     Hint::one_byte_too_many,
     {Slip::extra_final_line_end}},
    {"value_and_last_line_end",
     "E:\n1 \nOu:\n1 \nNao:\n0\n",
     "E:\n0 \nOu:\n1\nNao:\n0",
     Kind::content,
     2,
     1,
     Hint::none,
     {Slip::missing_blank_at_end, Slip::missing_final_line_end}},
    {"slips_either_side",
     "Hello World! \nA idade de Telva e:15\nEla\n",
     "Hello World!\nA idade de Telva e:16\nEla \n",
     Kind::content,
     2,
     21,
     Hint::none,
     {Slip::missing_blank_at_end, Slip::extra_blank_at_end}},
    // What a beginner writes for a line end, and letters that look like others.
    {"slash_n", "Hello World", "Hello World/n", Kind::content, 1, 12, Hint::slash_n, {}},
    {"backslash_n", "E:\n1 \n", "E:\\n1 \n", Kind::content, 1, 3, Hint::backslash_n, {}},
    {"no_break_space",
     "Hello World",
     "Hello\xC2\xA0World",
     Kind::content,
     1,
     6,
     Hint::no_break_space,
     {}},
    // A wrong value on the last line leaves the ends of the texts to compare.
    {"last_value_and_last_line_end",
     "Nao:\n0\n",
     "Nao:\n1",
     Kind::content,
     2,
     1,
     Hint::none,
     {Slip::missing_final_line_end}},
    {"whole_then_more", "Nao:\n0\n", "Nao:\n0\nE:\n", Kind::content, 2, 2, Hint::goes_on, {}},
    // A character too many just after a word: its place is where the blank is expected.
    {"comma_after_word",
     "Hello World",
     "Hello, World!",
     Kind::content,
     1,
     6,
     Hint::extra_after_word,
     {}},
    {"comma_without_blank",
     "Hello World",
     "Hello,World",
     Kind::content,
     1,
     6,
     Hint::extra_after_word,
     {}},
    // Another word there is no character too many.
    {"other_word_after", "Hello World", "Hello, Mundo", Kind::content, 1, 7, Hint::none, {}},
    // A Windows line end where one too many is: both are said.
    {"extra_line_end_as_cr_lf",
     "Hello World\n",
     "Hello World\r\n\n",
     Kind::layout,
     1,
     12,
     Hint::none,
     {Slip::extra_final_line_end, Slip::cr_lf}},
    {"latin1_accent",
     "A idade de Telva e:15\n",
     "A idade de Telva \xE9:15\n",
     Kind::content,
     1,
     18,
     Hint::latin1_accent,
     {}},
};

class Judges : public testing::TestWithParam<Pair> {};

TEST_P(Judges, KindPlaceHintAndSlips)
{
    const Pair &pair = GetParam();
    check::Difference difference = check::compare(pair.expected, pair.found);
    EXPECT_EQ(difference.kind, pair.kind);
    EXPECT_EQ(difference.line, pair.line);
    EXPECT_EQ(difference.column, pair.column);
    EXPECT_EQ(difference.hint, pair.hint);
    std::vector<Slip> slips;
    for (const check::LayoutSlip &slip : difference.slips) {
        slips.push_back(slip.slip);
    }
    EXPECT_EQ(slips, pair.slips);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Judges, testing::ValuesIn(pairs),
                         [](const auto &info) { return std::string(info.param.name); });

// A blank inside a line is said by the words either side, and each slip by its own line.
TEST(Judges, SaysWhereEachSlipIs)
{
    check::Difference difference = check::compare("Hello World\nE:\n1 \n", "HelloWorld\nE: \n1\n");
    ASSERT_EQ(difference.slips.size(), 3U);
    EXPECT_EQ(difference.slips[0].before, "Hello");
    EXPECT_EQ(difference.slips[0].after, "World");
    EXPECT_EQ(difference.slips[1].slip, Slip::extra_blank_at_end);
    EXPECT_EQ(difference.slips[1].line, 2U);
    EXPECT_EQ(difference.slips[2].slip, Slip::missing_blank_at_end);
    EXPECT_EQ(difference.slips[2].line, 3U);
}

// Past the slips listed, the rest are kept apart, each with its line.
TEST(Judges, KeepsTheSlipsPastTheFirstFew)
{
    check::Difference difference = check::compare("a \nb \nc \nd \ne \n", "a\nb\nc\nd\ne\n");
    ASSERT_EQ(difference.slips.size(), check::most_slips);
    ASSERT_EQ(difference.more_slips.size(), 2U);
    EXPECT_EQ(difference.more_slips[0].line, 4U);
    EXPECT_EQ(difference.more_slips[1].line, 5U);
}

// Each character that shows as nothing, or passes for a blank, at its own line and column,
// counted in characters: an accented letter is one.
TEST(Judges, FindsEachCharacterThatShowsAsNothing)
{
    using check::Unseen;
    std::string_view found("\xEF\xBB\xBF"
                           "e:\xC2\xA0"
                           "15\n\xC3\xA9\xE2\x80\x8B\n0\0",
                           18);
    std::vector<check::UnseenAt> unseen = check::unseen_in(found);
    ASSERT_EQ(unseen.size(), 4U);
    const std::tuple<Unseen, std::size_t, std::size_t> expected[] = {
        {Unseen::byte_order_mark, 1, 1},
        {Unseen::no_break_space, 1, 4},
        {Unseen::zero_width_space, 2, 2},
        {Unseen::nul, 3, 2},
    };
    for (std::size_t i = 0; i < unseen.size(); ++i) {
        EXPECT_EQ(std::tuple(unseen[i].what, unseen[i].line, unseen[i].column), expected[i]) << i;
    }
    EXPECT_TRUE(check::unseen_in("Hello World\n").empty());
}

// logic's source computes its results from a and b with the three operators, in code; not in
// a comment, a text or a character in quotes.
TEST(Lesson, ChecksThatLogicComputesItsResults)
{
    const std::pair<const char *, bool> sources[] = {
        {"int a = 6, b = 3; printf(\"%d %d %d\", a > 5 && b <= 3, a <= 4 || b <= 3, !(a > 5));",
         true},
        {"int a = 6, b = 3; cout << (a and b) << (a or b) << (not a);", true},
        {R"(printf("E:\n1 \nOu:\n1 \nNao:\n0\n");)", false},
        {"int a = 6, b = 3; // a && b, a || b, !a\nputs(\"1 1 0\");", false},
        {"int a = 6, b = 3; /* && || ! */ printf(\"&& || !\");", false},
        {"int a = 6; printf(\"%d %d %d\", a && 1, a || 0, !a);", false},
        {"int a = 6, b = 3; printf(\"%d\", a != b && a || b);", false},
    };
    for (auto [source, computes] : sources) {
        EXPECT_EQ(check::computes_results(source), computes) << source;
    }
}

// A read of input before the last output is named; a wait for a key at the end, a read named
// only in a comment or a text, and a source with no read are not.
TEST(Sources, NameAReadBeforeTheirOutput)
{
    const std::pair<const char *, const char *> sources[] = {
        {"int a; scanf(\"%d\", &a); printf(\"Hello World\");", "scanf"},
        {"std::cout << \"A\"; std::cin >> a; std::cout << a;", "cin >>"},
        {"std::cin.get(); std::cout << \"Hello World\";", "cin.get"},
        {"printf(\"Hello World\"); getchar();", ""},
        {"std::cout << \"Hello World\"; std::cin.get();", ""},
        {"// scanf(\"%d\", &a);\nprintf(\"scanf\");", ""},
        {"printf(\"Hello World\");", ""},
    };
    for (auto [source, read] : sources) {
        EXPECT_EQ(check::read_before_output(source), read) << source;
    }
}

// A crash's line and kind, from the undefined-behaviour checks' line or the address checks'
// first frame in the learner's source; none from a report that names no line of it.
TEST(Crashes, ArePlacedByTheChecksReport)
{
    using check::Crash;
    const std::tuple<const char *, std::size_t, Crash> reports[] = {
        {"logic.cpp:6:8: runtime error: store to null pointer of type 'int'", 6, Crash::null_write},
        {"/tmp/b/logic.cpp:9:21: runtime error: division by zero", 9, Crash::division_by_zero},
        {"x.cpp:3:1: runtime error: load of null pointer\nlogic.cpp:4:2: runtime error: load of "
         "null pointer of type 'int'",
         4, Crash::null_read},
        {"==1==ERROR: AddressSanitizer: stack-buffer-overflow on address 0x7ffc\n"
         "    #0 0x55 in main /tmp/build/logic.cpp:7\n    #1 0x7f in __libc_start_call_main",
         7, Crash::past_array_end},
        {"==1==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000\n==1==The signal "
         "is caused by a WRITE memory access.\n==1==Hint: address points to the zero page.\n"
         "    #0 0x55 in main /tmp/b/logic.cpp:12",
         12, Crash::null_write},
        {"==1==ERROR: AddressSanitizer: SEGV on unknown address 0x602\n    #0 0x55 in main "
         "/tmp/b/logic.cpp:5",
         5, Crash::bad_access},
        // Another source's line, or none: nothing is said.
        {"mylogic.cpp:6:8: runtime error: division by zero", 0, Crash::none},
        {"AddressSanitizer:DEADLYSIGNAL\n    #0 0x7f in raise (libc.so.6+0x3c)", 0, Crash::none},
    };
    for (const auto &[said, line, what] : reports) {
        check::CrashPlace place = check::crash_place(said, "logic.cpp");
        EXPECT_EQ(place.line, line) << said;
        EXPECT_EQ(place.what, what) << said;
    }
}

TEST(Visible, ShowsInvisibleBytes)
{
    EXPECT_EQ(check::visible(" \t\r\n\x01\xC3"), "\xC2\xB7\\t\\r\\n\\x01\\xC3");
}

// Each mark is counted as it is written, so a backslash and an n that the text holds is neither
// shown as a line end nor counted as one.
TEST(Visible, CountsTheMarksItWrites)
{
    struct Case {
        const char *text;
        const char *shown;
        check::Marks marks; // blank, line end, CR LF, tab, lone CR, byte, backslash
    };
    const Case cases[] = {
        {"Hello World\\n",
         "Hello\xC2\xB7World\\\\n",
         {true, false, false, false, false, false, true}},
        {"a\r\nb\n", "a\\r\\nb\\n", {false, true, true, false, false, false, false}},
        {"a\r\n", "a\\r\\n", {false, false, true, false, false, false, false}},
        {"a\rb\t", "a\\rb\\t", {false, false, false, true, true, false, false}},
        {"\\r\\x41", "\\\\r\\\\x41", {false, false, false, false, false, false, true}},
        {"e\xC2\xA0\xC3\xA9",
         "e\\xC2\\xA0\xC3\xA9",
         {false, false, false, false, false, true, false}},
        {"\xE2\x80\x8B"
         "a",
         "\\xE2\\x80\\x8Ba",
         {false, false, false, false, false, true, false}}, // a zero-width space
        {"\xE2\x80\xAE"
         "a",
         "\\u202Ea",
         {false, false, false, false, false, false, false}}, // a bidirectional control
    };
    for (const Case &c : cases) {
        check::Marks marks;
        EXPECT_EQ(check::visible(c.text, true, &marks), c.shown) << c.text;
        const check::Marks &want = c.marks;
        EXPECT_EQ(std::vector<bool>({marks.blank, marks.line_end, marks.cr_lf, marks.tab, marks.cr,
                                     marks.byte, marks.backslash}),
                  std::vector<bool>({want.blank, want.line_end, want.cr_lf, want.tab, want.cr,
                                     want.byte, want.backslash}))
            << c.text;
    }
}

} // namespace
