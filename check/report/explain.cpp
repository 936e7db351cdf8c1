#include "report/explain.h"

#include "judge/judge.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace check {
namespace {

// A classic slip of one lesson, matched against the judged difference, never against the
// learner's source: a slip of layout (on a line, or any), or a text that the line where the
// texts differ holds in one and not in the other.
struct HintRule {
    const char *program;
    bool by_slip;
    Slip slip;
    unsigned lines; // for a slip or a difference in content: the lines it is on, as bits; 0 any
    const char *expected; // in the expected line and not the found one; null for no such text
    const char *found;    // in the found line and not the expected one
    LessonHint says;
};

constexpr unsigned on(unsigned a, unsigned b = 0, unsigned c = 0)
{
    return (1U << a) | (b ? 1U << b : 0) | (c ? 1U << c : 0);
}

// clang-format off: one hint to a row, as a table reads.
const HintRule rules[] = {
    {"profile", false, Slip::other_blanks, 0, "1.600000", nullptr, LessonHint::six_decimals},
    {"profile", true, Slip::extra_blank_between, on(2, 3, 4), nullptr, nullptr,
     LessonHint::label_touches_value},
    {"profile-const", false, Slip::other_blanks, 0, "1.6\n", "1.600000", LessonHint::one_decimal},
    {"profile-const", true, Slip::missing_blank_between, on(2, 3, 4), nullptr, nullptr,
     LessonHint::label_then_blank},
    {"profile-const", true, Slip::extra_final_line_end, 0, nullptr, nullptr,
     LessonHint::no_last_line_end},
    {"greeting", true, Slip::extra_final_line_end, 0, nullptr, nullptr, LessonHint::no_line_end},
    {"greeting", false, Slip::other_blanks, 0, nullptr, "!", LessonHint::no_exclamation},
    {"logic", true, Slip::missing_final_line_end, 0, nullptr, nullptr, LessonHint::last_line_end},
    {"logic", true, Slip::missing_blank_at_end, on(2, 4), nullptr, nullptr,
     LessonHint::two_results_blank},
    {"logic", true, Slip::extra_blank_at_end, on(6), nullptr, nullptr,
     LessonHint::two_results_blank},
    {"logic", false, Slip::other_blanks, on(2, 4, 6), nullptr, nullptr,
     LessonHint::computed_results},
};
// clang-format on

bool holds(std::string_view line, const char *text)
{
    return line.find(text) != std::string_view::npos;
}

bool matches(const HintRule &hint, const Shown &how)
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
                              : words.slips[slip.slip];
    return fill(pattern, {std::to_string(slip.line), printable(slip.before), printable(slip.after),
                          bytes, std::to_string(slip.bytes.size())});
}

// The compiler's words for each of the commonest errors, in GCC's, clang's and MSVC's wording.
const std::pair<CompilerError, std::vector<const char *>> compiler_wordings[] = {
    {CompilerError::missing_semicolon, {"expected ';'", "expected ',' or ';'", "missing ';'"}},
    {CompilerError::no_cstdio,
     {"'printf' was not declared", "'puts' was not declared", "undeclared identifier 'printf'",
      "undeclared identifier 'puts'", "'printf': identifier not found",
      "'puts': identifier not found", "'printf' is not a member of 'std'",
      "'puts' is not a member of 'std'", "no member named 'printf' in namespace 'std'",
      "no member named 'puts' in namespace 'std'"}},
    {CompilerError::void_main, {"'::main' must return 'int'", "'main' must return 'int'"}},
    {CompilerError::unknown_name,
     {"was not declared in this scope", "use of undeclared identifier", "identifier not found",
      "is not a member of 'std'", "in namespace 'std'"}},
    {CompilerError::open_text, {"missing terminating", "newline in constant"}},
    {CompilerError::open_brace,
     {"expected '}' at end of input", "expected '}'", "no matching token found"}},
};

} // namespace

std::string content_sentence(const Words &words, const Difference &difference)
{
    return difference.hint == Hint::none
               ? ""
               : fill(words.hints[difference.hint],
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
    for (const HintRule &rule : rules) {
        std::string sentence = words.lesson_hints[rule.says];
        if (said.size() < most_hints && matches(rule, how) &&
            std::find(said.begin(), said.end(), sentence) == said.end()) {
            said.push_back(sentence);
        }
    }
    return said;
}

std::string compiler_sentence(const Words &words, std::string_view said)
{
    // Only the first error counts: the rest often follow from it.
    std::size_t at = said.find("error");
    std::string_view first = at == std::string_view::npos ? said : said.substr(at);
    first = first.substr(0, first.find('\n'));
    for (const auto &[error, wordings] : compiler_wordings) {
        for (const char *wording : wordings) {
            if (first.find(wording) != std::string_view::npos) {
                return words.compiler_errors[error];
            }
        }
    }
    return "";
}

} // namespace check
