// The checker's sentences: both languages hold every one with the same placeholders, and each
// lesson hint, slip and compiler sentence is said where it belongs, and only there.
#include "base/text.h"
#include "judge/judge.h"
#include "judge/lesson.h"
#include "report/explain.h"
#include "report/report.h"
#include "report/shown.h"
#include "words/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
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

// Portuguese as a Brazilian teacher writes it: no English word left, and none of the phrasings
// that read as a translation.
TEST(Words, PortugueseReadsAsPortuguese)
{
    std::vector<const char *> texts = entries(portuguese); // the lesson's hints among them
    std::vector<std::string> sentences(texts.begin(), texts.end());
    const std::vector<std::string> english_words = {
        "the",     "is",       "are",   "and",   "of",     "with",    "not",      "to",
        "from",    "it",       "its",   "this",  "that",   "which",   "at",       "on",
        "in",      "by",       "line",  "lines", "blank",  "folder",  "folders",  "accepted",
        "missing", "expected", "found", "write", "writes", "written", "program",  "programs",
        "only",    "there",    "error", "end",   "ends",   "output",  "input",    "key",
        "run",     "runs",     "wait",  "waits", "time",   "limit",   "exceeded", "source",
        "file",    "files",    "name",  "note",  "class",  "score",   "stopped",  "should",
        "would",   "too",      "many",  "more",  "than",   "be",      "has",
    };
    const std::vector<std::string> replaced = {
        "ouve isso",
        "salva em pedaços",
        "é esperado até",
        "Nenhuma pasta para a turma",
        "tem negada a memória",
        "e a para aí",
        "a cada vez que",
        "Lê-se num celular",
        "da lição",
        "devolve",
        "inteiro:",
        "formas em que ele foi iniciado",
        "outros valores dão",
        "byte a mais:",
        "dos profiles",
        "põe uma após",
        "ou num laço",
        "e em vez de é",
        "compilados ou como",
        "não confere se o texto",
        "termina com um byte a mais",
    };
    for (const std::string &sentence : sentences) {
        std::string word;
        for (std::size_t i = 0; i <= sentence.size(); ++i) {
            char c = i < sentence.size() ? sentence[i] : ' ';
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
            if (letter) {
                word += c;
                continue;
            }
            if (word.rfind('-', 0) != 0) { // an option, such as --time-limit, keeps its name
                EXPECT_EQ(std::count(english_words.begin(), english_words.end(), word), 0)
                    << "\"" << word << "\" in: " << sentence;
            }
            word.clear();
        }
        for (const std::string &phrasing : replaced) {
            EXPECT_EQ(sentence.find(phrasing), std::string::npos)
                << "\"" << phrasing << "\" in: " << sentence;
        }
    }
    EXPECT_STREQ(portuguese.note_column, "observação"); // "nota" reads as the grade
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
     "%f writes six decimals: 1.600000. With cout: std::fixed << std::setprecision(6), from "
     "<iomanip>.",
     "%f dá seis casas decimais: 1.600000. Com cout: std::fixed << std::setprecision(6), de "
     "<iomanip>."},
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
     "profile-const's last line has no line end", "A última linha do profile-const fica sem"},
    {"greeting_no_line_end", "greeting", "Hello World\n", "greeting ends with no line end",
     "O greeting termina sem quebra de linha"},
    {"greeting_no_exclamation", "greeting", "Hello World!", "greeting has no exclamation mark",
     "O greeting não tem ponto de exclamação"},
    {"logic_last_line_end", "logic", "E:\n1 \nOu:\n1 \nNao:\n0",
     "logic's last line ends with a line end", "A última linha do logic também termina"},
    {"logic_results_blank", "logic", "E:\n1\nOu:\n1 \nNao:\n0\n",
     "logic's first two results end with a blank", "Os dois primeiros resultados do logic"},
    {"logic_third_has_no_blank", "logic", "E:\n1 \nOu:\n1 \nNao:\n0 \n",
     "logic's first two results end with a blank", "Os dois primeiros resultados do logic"},
    {"logic_other_values", "logic", "E:\n0 \nOu:\n1 \nNao:\n1\n",
     "logic's results come from a and b", "Os resultados do logic vêm de a e b"},
    // || typed as &&: the same hint, which names the operators and no particular result.
    {"logic_other_operator", "logic", "E:\n1 \nOu:\n0 \nNao:\n0\n", "check both, and each operator",
     "confira os dois e cada operador"},
    // 1.6f written with nine digits: not six decimals, though it starts with them.
    {"profile_nine_digits", "profile",
     "Hello World! \nA idade de Telva e:15\nEla possui a altura de:1.60000002\n"
     "O seu tipo de sangue e:O\n",
     "%f writes six decimals", "%f dá seis casas decimais"},
    // Every result right: no operator is wrong, whatever else differs.
    {"logic_twice", "logic", "E:\n1 \nOu:\n1 \nNao:\n0\nE:\n1 \nOu:\n1 \nNao:\n0\n", "", ""},
    {"logic_label_wrong", "logic", "E:\n1 \nOr:\n1 \nNao:\n0\n", "", ""},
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
        std::vector<std::string_view> hints(words->lesson_hints.sentences.begin(),
                                            words->lesson_hints.sentences.end());
        hints.insert(hints.end(), words->no_line_end_by.sentences.begin(),
                     words->no_line_end_by.sentences.end());
        hints.push_back(words->six_decimals_printf);
        hints.push_back(words->six_decimals_cout);
        for (std::string_view hint : hints) {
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
        {"Hello World", "HelloWorld", "A blank is missing between \"Hello\" and \"World\".",
         "Falta um espaço entre \"Hello\" e \"World\"."},
        {"A idade de Telva e: 15\n", "A idade de Telva e:15\n",
         "A blank is missing between \"e:\" and \"15\".", "Falta um espaço entre \"e:\" e \"15\"."},
        {"0\n", "0\n ", "The text ends with one byte too many, after its last line end: \xC2\xB7.",
         "Sobrou um byte depois da última quebra de linha: \xC2\xB7."},
        {"A idade de Telva e:15\n", "A idade de Telva \xC3\xA9:15\n",
         "These texts are written without accents: e for \xC3\xA9, Nao for N\xC3\xA3o.",
         "Estes textos são escritos sem acentos: \"e\" em vez de \"é\", \"Nao\" em vez de "
         "\"Não\"."},
        {"Hello World! \nA", "Hello World!\nB", "Its blanks and line ends differ too:",
         "Os espaços e as quebras de linha também diferem:"},
        // A word that ends with its own stop takes no other.
        {"Hello World!", "HelloWorld!", "A blank is missing between \"Hello\" and \"World!\".\n",
         "Falta um espaço entre \"Hello\" e \"World!\".\n"},
        {"Hello World", "Hello World!", "There is one character too many at the end: \"!\".",
         "Sobrou um caractere no fim: o \"!\"."},
        {"Hello World", "Hello\xC2\xA0World", "Line 1 has a no-break space (U+00A0)",
         "Na linha 1 há um espaço não separável (U+00A0)"},
        {"Hello World", "Hello World/n", "It writes /n, a slash and an n",
         "Ele escreve /n, uma barra e um n"},
        {"Hello World", "Hello World\\n", "It writes a backslash and an n",
         "Ele escreve uma barra invertida e um n"},
        {"A idade de Telva e:15\n", "A idade de Telva \xE9:15\n",
         "Nao for N\xC3\xA3o. \\xE9 is \xC3\xA9 in Latin-1, the encoding the source was saved in.",
         "\\xE9 é a letra \xC3\xA9 em Latin-1"},
        // Past the few said, the rest are counted, with their lines; a Windows program's line
        // ends in one sentence.
        {"a \nb \nc \nd \ne \n", "a\nb\nc\nd\ne\n", "... and 2 more slips, on lines 4 and 5.",
         "... e mais 2 diferenças, nas linhas 4 e 5."},
        {"a \nb \nc \nd \n", "a\nb\nc\nd\n", "... and 1 more slip, on line 4.",
         "... e mais 1 diferença, na linha 4."},
        {"a\nb\nc\n", "a\r\nb\r\nc\r\n", "Lines 1, 2 and 3 end with CR LF (\\r\\n), not LF (\\n).",
         "As linhas 1, 2 e 3 terminam com CR LF (\\r\\n), e não com LF (\\n)."},
        // Every slip, before the first difference in content and after it, each once.
        {"E:\n1 \nOu:\n1 \nNao:\n0\n", "E:\n1\nOu:\n0 \nNao:\n0",
         "Its blanks and line ends differ too:\n  A blank is missing at the end of line 2.\n  The "
         "last line has no line end, and it should.\n",
         "Os espaços e as quebras de linha também diferem:\n  Falta um espaço no fim da linha 2.\n "
         " A "
         "última linha não tem quebra de linha, e deveria ter.\n"},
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
    // A backslash that the program wrote is shown doubled, and is no line end.
    std::string backslash = check::details(english, judged("greeting", "Hello World\\n"));
    EXPECT_NE(backslash.find("  found:    Hello\xC2\xB7World\\\\n\n"), std::string::npos)
        << backslash;
    EXPECT_NE(backslash.find(R"(  (· is a blank, \\ a backslash))"), std::string::npos)
        << backslash;
    std::string lone_cr = check::details(portuguese, judged("greeting", "Hello World\r"));
    EXPECT_NE(lone_cr.find(R"((· é um espaço, \r um retorno de carro (CR)))"), std::string::npos)
        << lone_cr;
}

// A hint that says why the last line end differs stands in for the sentence that says it does;
// a slip after the first difference in content is said too.
TEST(Differences, SayEachThingOnce)
{
    std::string logic = check::details(english, judged("logic", "E:\n0 \nOu:\n1 \nNao:\n0"));
    EXPECT_NE(logic.find(R"(logic's last line ends with a line end too: its printf ends with \n.)"),
              std::string::npos)
        << logic;
    EXPECT_EQ(logic.find("The last line has no line end"), std::string::npos) << logic;
    std::string greeting = check::details(portuguese, judged("greeting", "Hello World!\n"));
    for (const char *said :
         {"Sobrou um caractere no fim: o \"!\".", "O greeting termina sem quebra de linha"}) {
        EXPECT_NE(greeting.find(said), std::string::npos) << said << " in:\n" << greeting;
        EXPECT_EQ(greeting.find(said), greeting.rfind(said)) << said << " in:\n" << greeting;
    }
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
        {"p.cpp:5:17: warning: missing terminating \" character\n"
         "p.cpp:5:17: error: missing terminating \" character",
         4},
        {"p.cpp(5): error C2001: newline in constant", 4},
        {"p.cpp:6:17: warning: missing terminating '\"' character\n"
         "p.cpp:6:17: error: expected expression",
         4},
        {"p.cpp:9:2: error: expected '}' at end of input", 5},
        {"p.cpp:9:2: error: 'x' does not name a type", -1},
        // GCC's quotes where the locale takes UTF-8.
        {"p.cpp:5:5: error: \u2018printf\u2019 was not declared in this scope", 1},
        {"p.cpp:3:11: error: \u2018::main\u2019 must return \u2018int\u2019", 2},
        {"p.cpp:6:31: error: expected \u2018;\u2019 before \u2018}\u2019 token", 0},
        // MSVC's, by their numbers, in any language it speaks.
        {"p.cpp(5): error C3861: 'printf': identificador n\u00e3o encontrado", 1},
        {"p.cpp(5): error C2065: 'cout': identificador n\u00e3o declarado", 7},
        {"p.cpp(9): fatal error C1075: '{': nenhum token correspondente encontrado", 5},
        // Names that <iomanip>, <iostream> and conio.h declare.
        {"p.cpp:8:49: error: 'setprecision' is not a member of 'std'", 6},
        {"p.cpp:8:49: error: no member named 'setw' in namespace 'std'", 6},
        {"p.cpp(8): error C2039: 'setprecision': is not a member of 'std'", 6},
        {"p.cpp:5:5: error: 'cout' was not declared in this scope; did you mean 'std::cout'?", 7},
        {"p.cpp:2:10: fatal error: conio.h: No such file or directory", 8},
        {"p.cpp:2:10: fatal error: 'conio.h' file not found", 8},
        {"p.cpp:7:5: error: use of undeclared identifier 'getch'", 8},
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

// The mistakes whose sentence names what to write: the header a name comes from, whatever the
// compiler, and the fix of each common slip of typing.
TEST(CompilerSentences, SayTheFixOfEachMistake)
{
    struct Said {
        const char *said;
        const char *english; // empty: no sentence
        const char *portuguese;
    };
    const Said cases[] = {
        {"p.cpp:5:5: error: \u2018system\u2019 was not declared in this scope",
         "system comes from <cstdlib>: put #include <cstdlib> at the top.",
         "system vem de <cstdlib>: coloque #include <cstdlib> no começo."},
        {"p.cpp:6:13: error: use of undeclared identifier 'strlen'", "strlen comes from <cstring>",
         "strlen vem de <cstring>"},
        {"p.cpp(6): error C3861: 'sqrt': identifier not found", "sqrt comes from <cmath>",
         "sqrt vem de <cmath>"},
        // A name no table holds, which GCC's note says the header of.
        {"p.cpp:6:13: error: 'isdigit' was not declared in this scope\n"
         "p.cpp:2:1: note: 'isdigit' is defined in header '<cctype>'; did you forget to "
         "'#include <cctype>'?",
         "isdigit comes from <cctype>", "isdigit vem de <cctype>"},
        {"p.cpp:4:22: error: expected unqualified-id before numeric constant\n"
         "    4 |     float altura = 1,6;\n      |                      ^",
         "1.6, not 1,6", "1.6, e não 1,6"},
        {"p.cpp:4:22: error: expected unqualified-id\n    float altura = 1,6;\n", "1.6, not 1,6",
         "1.6, e não 1,6"},
        // The same error with no number written with a comma: nothing is said of one.
        {"p.cpp:4:9: error: expected unqualified-id before numeric constant\n    4 |     int 2x;",
         "", ""},
        {"p.cpp:5:17: error: invalid conversion from \u2018const char*\u2019 to \u2018char\u2019",
         "'O', not \"O\"", "'O', e não \"O\""},
        {"p.cpp:5:10: error: cannot initialize a variable of type 'char' with an lvalue of type "
         "'const char[2]'",
         "'O', not \"O\"", "'O', e não \"O\""},
        {"p.cpp:7:12: error: expected primary-expression before '<' token", "<=, not =<",
         "<=, e não =<"},
        {"p.cpp:4:12: error: expected expression\n    if (a =< 3)\n           ^", "<=, not =<",
         "<=, e não =<"},
        // clang, where no header is included: std itself is not known.
        {"p.cpp:4:5: error: use of undeclared identifier 'std'\n    std::cout << \"Hello\";",
         "cout, cin and endl come from <iostream>", "cout, cin e endl vêm de <iostream>"},
        {"p.cpp:3:5: error: use of undeclared identifier 'std'\n    std::printf(\"Hello\");",
         "printf and puts come from <cstdio>", "printf e puts vêm de <cstdio>"},
        {"p.cpp:8:15: error: uninitialized 'const idade' [-fpermissive]", "A const gets its value",
         "Uma const recebe o seu valor"},
        {"p.cpp:8:15: error: default initialization of an object of const type 'const int'",
         "A const gets its value", "Uma const recebe o seu valor"},
        {"p.cpp:9:24: error: initializer-string for 'char [12]' is too long",
         "The text does not fit its array", "O texto não cabe no vetor"},
        {"p.cpp:2:1: error: C++ requires a type specifier for all declarations", "write int main()",
         "escreva int main()"},
        // Only the first error counts.
        {"p.cpp:5:5: error: 'Printf' was not declared in this scope\n"
         "p.cpp:6:5: error: 'system' was not declared in this scope",
         "check its spelling", "confira a grafia"},
        // A name not known is the one typed, with the compiler's guess.
        {"p.cpp:5:5: error: 'Printf' was not declared in this scope; did you mean 'printf'?",
         "The name Printf is not known: did you mean printf?",
         "O compilador não conhece o nome Printf: você quis dizer printf?"},
        {"p.cpp:5:5: error: use of undeclared identifier 'print'; did you mean 'printf'?",
         "The name print is not known: did you mean printf?",
         "O compilador não conhece o nome print: você quis dizer printf?"},
        {"p.cpp:7:5: error: 'getchr' was not declared in this scope",
         "The name getchr is not known: check its spelling and its capitals.",
         "O compilador não conhece o nome getchr: confira a grafia e as maiúsculas."},
        {"p.cpp:5:10: error: 'Printf' is not a member of 'std'; did you mean 'printf'?",
         "The name Printf is not known: did you mean printf?",
         "O compilador não conhece o nome Printf: você quis dizer printf?"},
        // The linker's words of a program with no main, and a header that does not exist.
        {"/usr/bin/ld: Scrt1.o: in function `_start':\n(.text+0x17): undefined reference to "
         "`main'\ncollect2: error: ld returned 1 exit status",
         "Every program needs a main, in small letters", "Todo programa precisa de um main"},
        {"LIBCMT.lib(exe_main.obj) : error LNK2019: unresolved external symbol main referenced "
         "in function \"int __cdecl invoke_main(void)\"",
         "Every program needs a main", "Todo programa precisa de um main"},
        {"p.cpp:1:10: fatal error: 'stdio' file not found", "There is no header <stdio>",
         "O cabeçalho <stdio> não existe"},
        // Curly quotes, in GCC's words and clang's; and a text in single quotes.
        {"p.cpp:5:12: error: extended character \u201c is not valid in an identifier",
         "The quotes are curly", "As aspas estão curvas"},
        {"p.cpp:5:12: error: unexpected character <U+201C>", "The quotes are curly",
         "As aspas estão curvas"},
        {"p.cpp:5:12: error: invalid conversion from 'int' to 'const char*' [-fpermissive]\n"
         "    5 |     printf('Hello World');",
         "A text goes in double quotes", "Um texto vai entre aspas duplas"},
        // A char in single quotes is no text in them.
        {"p.cpp:5:12: error: invalid conversion from 'int' to 'const char*' [-fpermissive]\n"
         "    5 |     printf('O');",
         "", ""},
        {"p.cpp:5:12: error: invalid conversion from 'int' to 'const char*' [-fpermissive]\n"
         "    5 |     printf('\\n');",
         "", ""},
    };
    for (const Said &said : cases) {
        for (auto [words, sentence] :
             {std::pair{&english, said.english}, {&portuguese, said.portuguese}}) {
            std::string found = check::compiler_sentence(*words, said.said);
            if (*sentence == '\0') {
                EXPECT_EQ(found, "") << said.said;
            } else {
                EXPECT_NE(found.find(sentence), std::string::npos) << said.said << "\n" << found;
            }
        }
    }
}

// A warning that says a beginner's mistake in a program that compiled.
TEST(CompilerSentences, SayTheMistakeAWarningShows)
{
    EXPECT_NE(check::warning_sentence(english, "p.cpp:5:19: warning: format \u2018%d\u2019 expects "
                                               "argument of type \u2018int\u2019, but argument 2 "
                                               "has type \u2018double\u2019 [-Wformat=]")
                  .find("%d is for an int"),
              std::string::npos);
    EXPECT_NE(check::warning_sentence(portuguese,
                                      "p.cpp: In function 'int main()':\np.cpp:5:16: warning: "
                                      "'idade' is used uninitialized [-Wuninitialized]")
                  .find("A variável idade é usada antes de ter um valor: dê um valor a ela onde "
                        "é declarada."),
              std::string::npos);
    EXPECT_EQ(check::warning_sentence(english, "p.cpp:4:9: warning: unused variable 'x'"), "");
}

// What the compiler said of its first error: its lines and notes, up to the next error; and
// the source's line that it names.
TEST(CompilerSentences, KeepTheFirstErrorAndItsNotes)
{
    const std::string said = "p.cpp: In function 'int main()':\n"
                             "p.cpp:6:13: error: 'strlen' was not declared in this scope\n"
                             "    6 |     int x = strlen(\"a\");\n"
                             "p.cpp:2:1: note: 'strlen' is defined in header '<cstring>'\n"
                             "p.cpp: In function 'int f()':\n"
                             "p.cpp:9:1: error: expected ';'\n";
    EXPECT_EQ(check::first_error(said),
              "p.cpp:6:13: error: 'strlen' was not declared in this scope\n"
              "    6 |     int x = strlen(\"a\");\n"
              "p.cpp:2:1: note: 'strlen' is defined in header '<cstring>'\n");
    EXPECT_EQ(check::error_line(check::first_error(said), "p.cpp"), 6U);
    EXPECT_EQ(check::error_line("p.cpp(5): error C2143: syntax error", "p.cpp"), 5U);
    EXPECT_EQ(check::error_line("cc1plus: error: out of memory", "p.cpp"), 0U);
}

// One of a thing is one, in both languages: a class of one folder, a text one line or one byte
// longer than shown.
TEST(Words, NumbersAgreeWithTheirNouns)
{
    std::vector<check::FolderResult> one(1);
    one[0].programs.resize(std::size(check::programs));
    one[0].programs[0].found = check::Found::source;
    check::Style style;
    std::string long_line(201, 'x');
    const std::pair<const check::Words *, std::vector<std::string>> said[] = {
        {&english, {"accepted in 1 of 1 folder", "... and 1 more line\n", "... and 1 more byte"}},
        {&portuguese, {"aceito em 1 de 1 pasta", "... e mais 1 linha\n", "... e mais 1 byte"}},
    };
    one[0].programs[0].verdict = check::Verdict::accepted;
    for (const auto &[words, sentences] : said) {
        std::string text = check::program_sum(*words, one, 0) + "\n" +
                           check::shown_lines(*words, "a\nb\n", 1, style) +
                           check::shown_line(*words, long_line, style);
        for (const std::string &sentence : sentences) {
            EXPECT_NE(text.find(sentence), std::string::npos) << text;
        }
    }
}

// The sandbox's stop names the bounds the run passed, in both languages.
TEST(Notices, SayWhichBoundsStoppedTheRun)
{
    struct Stop {
        bool memory;
        bool cpu;
        const char *english;
        const char *portuguese;
    };
    const Stop cases[] = {
        {true, false, "its processes together passed the run's memory limit.",
         "juntos, passaram do limite de memória da execução."},
        {false, true, "its processes together passed the run's CPU time limit.",
         "juntos, passaram do limite de tempo de CPU da execução."},
        {true, true, "its processes together passed the run's memory and CPU time limits.",
         "juntos, passaram dos limites de memória e de tempo de CPU da execução."},
    };
    for (const Stop &stop : cases) {
        check::ProgramResult program;
        program.program = "greeting";
        program.stopped_for_memory = stop.memory;
        program.stopped_for_cpu = stop.cpu;
        std::string en = check::notice_text(english, program, check::Notice::stopped_by_sandbox);
        std::string pt = check::notice_text(portuguese, program, check::Notice::stopped_by_sandbox);
        EXPECT_EQ(en, std::string("greeting was stopped by the sandbox: ") + stop.english);
        EXPECT_EQ(pt, std::string("greeting foi parado pelo isolamento: os seus processos, ") +
                          stop.portuguese);
    }
    check::ProgramResult honest;
    honest.program = "greeting";
    EXPECT_EQ(check::notice_text(english, honest, check::Notice::stopped_by_sandbox), "");
}
