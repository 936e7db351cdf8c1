#include "report/explain.h"

#include "judge/judge.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace check {
namespace {

bool is_portuguese(const Words &words)
{
    return &words == &portuguese;
}

// A classic slip of one lesson, matched against the judged difference, never against the
// learner's source: a slip of layout (on a line, or any), or a text that the line where the
// texts differ holds in one and not in the other.
struct LessonHint {
    const char *program;
    bool by_slip;
    Slip slip;
    unsigned lines; // for a slip or a difference in content: the lines it is on, as bits; 0 any
    const char *expected; // in the expected line and not the found one; null for no such text
    const char *found;    // in the found line and not the expected one
    std::array<const char *, 2> says; // in English, in Portuguese
};

constexpr unsigned on(unsigned a, unsigned b = 0, unsigned c = 0)
{
    return (1U << a) | (b ? 1U << b : 0) | (c ? 1U << c : 0);
}

// clang-format off: one hint to a row, as a table reads.
const LessonHint lesson[] = {
    {"profile",
     false,
     Slip::other_blanks,
     0,
     "1.600000",
     nullptr,
     {"%f writes six decimals: 1.600000. With cout, write std::fixed << std::setprecision(6).",
      "%f escreve seis casas decimais: 1.600000. Com cout, use std::fixed << "
      "std::setprecision(6)."}},
    {"profile",
     true,
     Slip::extra_blank_between,
     on(2, 3, 4),
     nullptr,
     nullptr,
     {"In profile each label touches its value, with no blank: e:15.",
      "No profile cada rótulo encosta no seu valor, sem espaço: e:15."}},
    {"profile-const",
     false,
     Slip::other_blanks,
     0,
     "1.6\n",
     "1.600000",
     {"%.1f writes one decimal: 1.6, where %f would write six, 1.600000.",
      "%.1f escreve uma casa decimal: 1.6, onde %f escreveria seis, 1.600000."}},
    {"profile-const",
     true,
     Slip::missing_blank_between,
     on(2, 3, 4),
     nullptr,
     nullptr,
     {"In profile-const each label has a blank before its value: e: 15.",
      "No profile-const cada rótulo tem um espaço antes do valor: e: 15."}},
    {"profile-const",
     true,
     Slip::extra_final_line_end,
     0,
     nullptr,
     nullptr,
     {R"(printf writes only what it is given: this last line has no \n, which puts would add.)",
      R"(O printf escreve só o que recebe: esta última linha não tem \n, que o puts poria.)"}},
    {"greeting",
     true,
     Slip::extra_final_line_end,
     0,
     nullptr,
     nullptr,
     {R"(printf writes only what it is given: this line has no \n, which puts would add.)",
      R"(O printf escreve só o que recebe: esta linha não tem \n, que o puts poria.)"}},
    {"greeting",
     false,
     Slip::other_blanks,
     0,
     nullptr,
     "!",
     {"greeting has no exclamation mark: Hello World, unlike the profiles' message.",
      "O greeting não tem ponto de exclamação: Hello World, ao contrário dos profiles."}},
    {"logic",
     true,
     Slip::missing_final_line_end,
     0,
     nullptr,
     nullptr,
     {"logic's last line ends with a line end: puts adds one after its text.",
      "A última linha do logic termina com uma quebra de linha: o puts põe uma após o texto."}},
    {"logic",
     true,
     Slip::missing_blank_at_end,
     on(2, 4),
     nullptr,
     nullptr,
     {R"(logic's first two results end with a blank ("1 "); the third does not.)",
      R"(Os dois primeiros resultados do logic terminam com um espaço ("1 "); o terceiro, não.)"}},
    {"logic",
     true,
     Slip::extra_blank_at_end,
     on(6),
     nullptr,
     nullptr,
     {R"(logic's first two results end with a blank ("1 "); the third does not.)",
      R"(Os dois primeiros resultados do logic terminam com um espaço ("1 "); o terceiro, não.)"}},
    {"logic",
     false,
     Slip::other_blanks,
     on(2, 4, 6),
     nullptr,
     nullptr,
     {"logic's results are computed from a and b: other values give other digits (a = 5: 0, 1, 1).",
      "Os resultados do logic vêm de a e b: outros valores dão outros dígitos (a = 5: 0, 1, 1)."}},
};
// clang-format on

bool holds(std::string_view line, const char *text)
{
    return line.find(text) != std::string_view::npos;
}

bool matches(const LessonHint &hint, const Shown &how)
{
    const Difference &difference = how.judgement.difference;
    if (std::string_view(hint.program) != how.program || difference.kind == Kind::same) {
        return false;
    }
    auto on_line = [&](std::size_t line) { return hint.lines == 0 || (hint.lines >> line & 1U); };
    if (hint.by_slip) {
        return std::any_of(
            difference.slips.begin(), difference.slips.end(),
            [&](const LayoutSlip &slip) { return slip.slip == hint.slip && on_line(slip.line); });
    }
    std::string_view expected = line_from(how.expected, difference.expected_start);
    std::string_view found = line_from(how.run.out, difference.found_start);
    return difference.kind == Kind::content && on_line(difference.line) &&
           (hint.expected == nullptr ||
            (holds(expected, hint.expected) && !holds(found, hint.expected))) &&
           (hint.found == nullptr || (holds(found, hint.found) && !holds(expected, hint.found)));
}

std::string slip_sentence(const Words &words, const LayoutSlip &slip)
{
    std::string bytes = visible(slip.bytes);
    const char *pattern = slip.slip == Slip::bytes_after_end && slip.bytes.size() == 1
                              ? words.bytes_after_one
                              : words.slips[static_cast<int>(slip.slip)];
    return fill(pattern, {std::to_string(slip.line), printable(slip.before), printable(slip.after),
                          bytes, std::to_string(slip.bytes.size())});
}

// The compiler's words for each of the commonest errors, in GCC's, clang's and MSVC's wording,
// in the order of Words::compiler_errors.
const std::vector<std::vector<const char *>> compiler_wordings = {
    {"expected ';'", "expected ',' or ';'", "missing ';'"},
    {"'printf' was not declared", "'puts' was not declared", "undeclared identifier 'printf'",
     "undeclared identifier 'puts'", "'printf': identifier not found",
     "'puts': identifier not found", "'printf' is not a member of 'std'",
     "'puts' is not a member of 'std'", "no member named 'printf' in namespace 'std'",
     "no member named 'puts' in namespace 'std'"},
    {"'::main' must return 'int'", "'main' must return 'int'"},
    {"was not declared in this scope", "use of undeclared identifier", "identifier not found",
     "is not a member of 'std'", "in namespace 'std'"},
    {"missing terminating", "newline in constant"},
    {"expected '}' at end of input", "expected '}'", "no matching token found"},
};

} // namespace

std::string content_sentence(const Words &words, const Difference &difference)
{
    return difference.hint == Hint::none
               ? ""
               : fill(words.hints[static_cast<int>(difference.hint)],
                      {std::to_string(difference.line), visible(difference.extra)});
}

std::vector<std::string> slip_sentences(const Words &words, const Difference &difference)
{
    std::vector<std::string> said;
    if (difference.kind == Kind::content && !difference.slips.empty()) {
        said.emplace_back(words.layout_too);
    }
    std::transform(difference.slips.begin(), difference.slips.end(), std::back_inserter(said),
                   [&](const LayoutSlip &slip) {
                       return (difference.kind == Kind::content ? "  " : "") +
                              slip_sentence(words, slip);
                   });
    return said;
}

std::vector<std::string> lesson_hints(const Words &words, const Shown &how)
{
    std::vector<std::string> said;
    for (const LessonHint &hint : lesson) {
        std::string sentence = hint.says[is_portuguese(words) ? 1 : 0];
        if (said.size() < most_hints && matches(hint, how) &&
            std::find(said.begin(), said.end(), sentence) == said.end()) {
            said.push_back(sentence);
        }
    }
    return said;
}

std::vector<std::string> every_lesson_hint(const Words &words)
{
    std::vector<std::string> all;
    std::transform(std::begin(lesson), std::end(lesson), std::back_inserter(all),
                   [&](const LessonHint &hint) { return hint.says[is_portuguese(words) ? 1 : 0]; });
    return all;
}

std::string compiler_sentence(const Words &words, std::string_view said)
{
    // Only the first error counts: the rest often follow from it.
    std::size_t at = said.find("error");
    std::string_view first = at == std::string_view::npos ? said : said.substr(at);
    first = first.substr(0, first.find('\n'));
    for (std::size_t i = 0; i < compiler_wordings.size(); ++i) {
        for (const char *wording : compiler_wordings[i]) {
            if (first.find(wording) != std::string_view::npos) {
                return words.compiler_errors[i];
            }
        }
    }
    return "";
}

} // namespace check
