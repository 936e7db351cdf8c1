// The checker's sentences: both languages hold every one with the same placeholders, and each
// lesson hint, slip and compiler sentence is said where it belongs, and only there.
#include "judge/judge.h"
#include "judge/lesson.h"
#include "report/explain.h"
#include "report/report.h"
#include "words/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using check::english;
using check::portuguese;

// A Words is its texts, one pointer each, up to the two lookups that end it.
std::vector<const char *> entries(const check::Words &words)
{
    static_assert(std::is_standard_layout_v<check::Words>);
    constexpr std::size_t count = offsetof(check::Words, reason) / sizeof(const char *);
    const auto *first = reinterpret_cast<const char *const *>(&words);
    return {first, first + count};
}

std::vector<std::string> placeholders(const char *text)
{
    std::vector<std::string> found;
    for (std::string_view rest = text; rest.find('{') != std::string_view::npos;) {
        rest = rest.substr(rest.find('{'));
        std::size_t end = rest.find('}');
        if (end != std::string_view::npos && end <= 2) {
            found.emplace_back(rest.substr(0, end + 1));
        }
        rest = rest.substr(1);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

TEST(Words, BothLanguagesSayEverySentenceWithTheSamePlaceholders)
{
    std::vector<const char *> en = entries(english);
    std::vector<const char *> pt = entries(portuguese);
    ASSERT_EQ(en.size(), pt.size());
    for (std::size_t i = 0; i < en.size(); ++i) {
        ASSERT_NE(en[i], nullptr) << "entry " << i;
        ASSERT_NE(pt[i], nullptr) << "entry " << i;
        EXPECT_EQ(*en[i] == '\0', *pt[i] == '\0') << en[i] << " | " << pt[i];
        EXPECT_EQ(placeholders(en[i]), placeholders(pt[i])) << en[i] << " | " << pt[i];
    }
}

// A judged run of one of the lesson's programs that wrote `found`.
check::CaseRun judged(const char *program, std::string found)
{
    check::CaseRun how;
    how.program = program;
    for (const check::Program &p : check::programs) {
        how.expected = std::string_view(p.name) == program ? std::string(p.output) : how.expected;
    }
    how.run.out = std::move(found);
    how.run.end = check::End::exited;
    how.judgement = check::judge_start(how.expected, how.run);
    return how;
}

std::string joined(const std::vector<std::string> &sentences)
{
    std::string text;
    for (const std::string &sentence : sentences) {
        text += sentence + "\n";
    }
    return text;
}

struct Slip {
    const char *name;
    const char *program;
    const char *found;
    const char *english; // in what the checker says; empty for no lesson hint
    const char *portuguese;
};

void PrintTo(const Slip &slip, std::ostream *os)
{
    *os << slip.name;
}

const Slip lesson_slips[] = {
    {"profile_six_decimals", "profile",
     "Hello World! \nA idade de Telva e:15\nEla possui a altura de:1.6\nO seu tipo de sangue e:O\n",
     "%f writes six decimals: 1.600000. With cout, write std::fixed",
     "%f escreve seis casas decimais: 1.600000. Com cout, use std::fixed"},
    {"profile_label_touches", "profile",
     "Hello World! \nA idade de Telva e: 15\nEla possui a altura de:1.600000\n"
     "O seu tipo de sangue e:O\n",
     "In profile each label touches its value", "No profile cada rótulo encosta no seu valor"},
    {"profile_const_one_decimal", "profile-const",
     "Hello World! \nA idade de Telva e: 15\nEla possui a altura de: 1.600000\n"
     "O seu tipo de sangue e: O\nConstante: 1",
     "%.1f writes one decimal", "%.1f escreve uma casa decimal"},
    {"profile_const_blank_after_label", "profile-const",
     "Hello World! \nA idade de Telva e:15\nEla possui a altura de: 1.6\n"
     "O seu tipo de sangue e: O\nConstante: 1",
     "In profile-const each label has a blank", "No profile-const cada rótulo tem um espaço"},
    {"profile_const_no_last_line_end", "profile-const",
     "Hello World! \nA idade de Telva e: 15\nEla possui a altura de: 1.6\n"
     "O seu tipo de sangue e: O\nConstante: 1\n",
     "printf writes only what it is given", "O printf escreve só o que recebe"},
    {"greeting_no_line_end", "greeting", "Hello World\n", "printf writes only what it is given",
     "O printf escreve só o que recebe"},
    {"greeting_no_exclamation", "greeting", "Hello World!", "greeting has no exclamation mark",
     "O greeting não tem ponto de exclamação"},
    {"logic_last_line_end", "logic", "E:\n1 \nOu:\n1 \nNao:\n0",
     "logic's last line ends with a line end", "A última linha do logic termina"},
    {"logic_results_blank", "logic", "E:\n1\nOu:\n1 \nNao:\n0\n",
     "logic's first two results end with a blank", "Os dois primeiros resultados do logic"},
    {"logic_third_has_no_blank", "logic", "E:\n1 \nOu:\n1 \nNao:\n0 \n",
     "logic's first two results end with a blank", "Os dois primeiros resultados do logic"},
    {"logic_other_values", "logic", "E:\n0 \nOu:\n1 \nNao:\n1\n",
     "logic's results are computed from a and b", "Os resultados do logic vêm de a e b"},
    {"no_hint_for_another_slip", "profile",
     "Hello World!\nA idade de Telva e:15\nEla possui a altura de:1.600000\n"
     "O seu tipo de sangue e:O\n",
     "", ""},
};

class LessonHints : public testing::TestWithParam<Slip> {};

TEST_P(LessonHints, SaysTheCppBehindTheSlip)
{
    const Slip &slip = GetParam();
    check::CaseRun how = judged(slip.program, slip.found);
    ASSERT_NE(how.judgement.verdict, check::Verdict::accepted);
    for (auto [words, said] : {std::pair{&english, slip.english}, {&portuguese, slip.portuguese}}) {
        std::string hints = joined(check::lesson_hints(*words, how));
        if (*said == '\0') {
            EXPECT_EQ(hints, "");
        } else {
            EXPECT_NE(hints.find(said), std::string::npos) << hints;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lesson, LessonHints, testing::ValuesIn(lesson_slips),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LessonHints, AreShortAndAtMostTwo)
{
    for (const check::Words *words : {&english, &portuguese}) {
        for (std::string_view hint : words->lesson_hints.sentences) {
            EXPECT_LT(hint.size(), check::longest_hint) << hint;
        }
    }
    // Two slips of profile's at once, and a third kind of difference.
    check::CaseRun how =
        judged("profile", "Hello World! \nA idade de Telva e: 15\n"
                          "Ela possui a altura de:1.6\nO seu tipo de sangue e:O\n");
    EXPECT_EQ(check::lesson_hints(english, how).size(), 2U);
}

std::string sentences(const check::Words &words, const check::Difference &difference)
{
    return check::content_sentence(words, difference) + "\n" +
           joined(check::slip_sentences(words, difference));
}

TEST(Differences, SayEachSlipByItsWords)
{
    struct Said {
        const char *expected;
        const char *found;
        const char *english;
        const char *portuguese;
    };
    const Said cases[] = {
        {"Hello World", "HelloWorld", "A blank is missing between Hello and World.",
         "Falta um espaço entre Hello e World."},
        {"0\n", "0\n ", "The text ends with one byte too many, after its last line end: \xC2\xB7.",
         "O texto termina com um byte a mais, depois da última quebra de linha: \xC2\xB7."},
        {"A idade de Telva e:15\n", "A idade de Telva \xC3\xA9:15\n",
         "These texts are written without accents: e for \xC3\xA9, Nao for N\xC3\xA3o.",
         "Estes textos são escritos sem acentos: e em vez de é, Nao em vez de Não."},
        {"Hello World! \nA", "Hello World!\nB", "Its blanks and line ends differ too:",
         "Os espaços e as quebras de linha também diferem:"},
    };
    for (const Said &said : cases) {
        check::Difference difference = check::compare(said.expected, said.found);
        EXPECT_NE(sentences(english, difference).find(said.english), std::string::npos)
            << said.english;
        EXPECT_NE(sentences(portuguese, difference).find(said.portuguese), std::string::npos)
            << said.portuguese;
    }
}

// The legend explains the marks that the details use, and only those.
TEST(Differences, LegendExplainsEachMarkUsed)
{
    std::string tabbed = check::details(english, judged("greeting", "Hello\tWorld"));
    EXPECT_NE(tabbed.find(R"(  (· is a blank, \t a tab))"), std::string::npos) << tabbed;
    std::string lone_cr = check::details(portuguese, judged("greeting", "Hello World\r"));
    EXPECT_NE(lone_cr.find(R"((· é um espaço, \r um retorno de carro (CR)))"), std::string::npos)
        << lone_cr;
}

TEST(Differences, ShowAccentedLettersWhereTheyCan)
{
    EXPECT_EQ(check::visible("e \xC3\xA9", true), "e\xC2\xB7\xC3\xA9");
    EXPECT_EQ(check::visible("e \xC3\xA9"), "e\xC2\xB7\\xC3\\xA9");
    EXPECT_EQ(check::visible("\xC3", true), "\\xC3"); // not a whole letter
}

TEST(CompilerSentences, NameTheCommonestErrorsInEachCompilersWords)
{
    struct Error {
        const char *said;
        int sentence; // in the order of CompilerError; -1 for none
    };
    const Error errors[] = {
        {"p.cpp:6:18: error: expected ',' or ';' before 'std'", 0},
        {"p.cpp:6:18: error: expected ';' after expression", 0},
        {"p.cpp(6): error C2143: syntax error: missing ';' before 'return'", 0},
        {"p.cpp:5:5: error: 'printf' was not declared in this scope", 1},
        {"p.cpp:5:5: error: use of undeclared identifier 'puts'", 1},
        {"p.cpp:5:10: error: 'printf' is not a member of 'std'", 1},
        {"p.cpp(5): error C3861: 'printf': identifier not found", 1},
        {"p.cpp:3:11: error: '::main' must return 'int'", 2},
        {"p.cpp:3:1: error: 'main' must return 'int'", 2},
        {"p.cpp:5:5: error: 'Printf' was not declared in this scope; did you mean 'printf'?", 3},
        {"p.cpp:5:5: error: use of undeclared identifier 'print'", 3},
        {"p.cpp:5:17: warning: missing terminating \" character\n"
         "p.cpp:5:17: error: missing terminating \" character",
         4},
        {"p.cpp(5): error C2001: newline in constant", 4},
        {"p.cpp:9:2: error: expected '}' at end of input", 5},
        {"p.cpp:9:2: error: 'x' does not name a type", -1},
    };
    for (const Error &error : errors) {
        for (const check::Words *words : {&english, &portuguese}) {
            std::string expected =
                error.sentence < 0
                    ? ""
                    : words->compiler_errors.sentences.at(static_cast<std::size_t>(error.sentence));
            EXPECT_EQ(check::compiler_sentence(*words, error.said), expected) << error.said;
        }
    }
}

} // namespace
