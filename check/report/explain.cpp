// The sentences that explain a mistake: its slips in layout, what differs in content, the
// lesson's classic slips, and the commonest compiler errors.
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
    const char *expected; // in the expected line and not the found one; null for no such text
    const char *found;    // in the found line and not the expected one
    unsigned lines; // for a slip or a difference in content: the lines it is on, as bits; 0 any
    Slip slip;
    LessonHint says;
    bool by_slip;
};

constexpr unsigned on(unsigned a, unsigned b = 0, unsigned c = 0)
{
    return (1U << a) | (b ? 1U << b : 0) | (c ? 1U << c : 0);
}

// clang-format off: one hint to a row, as a table reads.
const HintRule rules[] = {
    {"profile", "1.600000", nullptr, 0, Slip::other_blanks, LessonHint::six_decimals, false},
    {"profile", nullptr, nullptr, on(2, 3, 4), Slip::extra_blank_between,
     LessonHint::label_touches_value, true},
    {"profile-const", "1.6\n", "1.600000", 0, Slip::other_blanks, LessonHint::one_decimal, false},
    {"profile-const", nullptr, nullptr, on(2, 3, 4), Slip::missing_blank_between,
     LessonHint::label_then_blank, true},
    {"profile-const", nullptr, nullptr, 0, Slip::extra_final_line_end, LessonHint::no_last_line_end,
     true},
    {"greeting", nullptr, nullptr, 0, Slip::extra_final_line_end, LessonHint::no_line_end, true},
    {"greeting", nullptr, "!", 0, Slip::other_blanks, LessonHint::no_exclamation, false},
    {"logic", nullptr, nullptr, 0, Slip::missing_final_line_end, LessonHint::last_line_end, true},
    {"logic", nullptr, nullptr, on(2, 4), Slip::missing_blank_at_end, LessonHint::two_results_blank,
     true},
    {"logic", nullptr, nullptr, on(6), Slip::extra_blank_at_end, LessonHint::two_results_blank,
     true},
    {"logic", nullptr, nullptr, on(2, 4, 6), Slip::other_blanks, LessonHint::computed_results,
     false},
};
// clang-format on

bool holds(std::string_view line, const char *text)
{
    return line.find(text) != std::string_view::npos;
}

bool matches(const HintRule &hint, const CaseRun &how)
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

std::vector<std::string> lesson_hints(const Words &words, const CaseRun &how)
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
