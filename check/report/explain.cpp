// The sentences that explain a mistake: its slips in layout, what differs in content, the
// lesson's classic slips, and the commonest compiler errors.
#include "report/explain.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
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
    std::string said =
        fill(pattern, {std::to_string(slip.line), printable(slip.before), printable(slip.after),
                       bytes, std::to_string(slip.bytes.size())});
    // A word that ends the sentence with its own stop ("World!") takes no other.
    std::size_t size = said.size();
    if (size >= 2 && said[size - 1] == '.' &&
        std::string_view(".!?:;").find(said[size - 2]) != std::string_view::npos) {
        said.pop_back();
    }
    return said;
}

// The compiler's words for each of the commonest errors, in GCC's, clang's and MSVC's wording
// (MSVC's by its error's number, the same in every language), for each CompilerError.
// Parts joined by | must all be there. A name that a header declares is matched first.
struct Wording {
    CompilerError error;
    std::string text;
};

std::vector<Wording> wordings()
{
    using E = CompilerError;
    std::vector<Wording> all;
    const std::pair<CompilerError, std::vector<const char *>> from_headers[] = {
        {E::no_cstdio, {"printf", "puts"}},
        {E::no_iomanip, {"setprecision", "setw"}},
        {E::no_iostream, {"cout", "cin", "endl"}},
        {E::conio, {"getch", "_getch", "getche"}},
    };
    static const char *const forms[] = {"'{1}' was not declared",
                                        "'{1}' is not a member of 'std'",
                                        "undeclared identifier '{1}'",
                                        "no member named '{1}' in namespace 'std'",
                                        "C3861|'{1}'",
                                        "C2039|'{1}'",
                                        "C2065|'{1}'"};
    for (const auto &header : from_headers) {
        for (std::string_view name : header.second) {
            std::transform(std::begin(forms), std::end(forms), std::back_inserter(all),
                           [&](const char *form) {
                               return Wording{header.first, fill(form, {name})};
                           });
        }
    }
    const std::pair<CompilerError, std::vector<const char *>> others[] = {
        {E::conio, {"conio.h"}},
        {E::missing_semicolon, {"expected ';'", "expected ',' or ';'", "C2143|missing ';'"}},
        {E::void_main, {"'::main' must return 'int'", "'main' must return 'int'"}},
        {E::unknown_name,
         {"was not declared in this scope", "use of undeclared identifier",
          "is not a member of 'std'", "in namespace 'std'", "C3861", "C2065"}},
        {E::open_text, {"missing terminating", "C2001"}},
        {E::open_brace, {"expected '}' at end of input", "expected '}'", "C1075"}},
    };
    for (const auto &other : others) {
        std::transform(other.second.begin(), other.second.end(), std::back_inserter(all),
                       [&](const char *text) {
                           return Wording{other.first, text};
                       });
    }
    return all;
}

// GCC quotes with \u2018 and \u2019 where the locale takes UTF-8: read as ASCII quotes.
std::string plain_quotes(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view three = text.substr(i, 3);
        if (three == "\xE2\x80\x98" || three == "\xE2\x80\x99") {
            plain += '\'';
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

bool says(std::string_view line, std::string_view wording)
{
    for (std::size_t at = 0; at != std::string_view::npos;) {
        std::size_t bar = wording.find('|', at);
        std::string_view part = wording.substr(at, bar == std::string_view::npos ? bar : bar - at);
        if (line.find(part) == std::string_view::npos) {
            return false;
        }
        at = bar == std::string_view::npos ? bar : bar + 1;
    }
    return true;
}

} // namespace

std::string content_sentence(const Words &words, const Difference &difference)
{
    std::string letter; // a Latin-1 byte, as the UTF-8 letter it stands for
    if (difference.extra.size() == 1 && static_cast<unsigned char>(difference.extra[0]) >= 0xA0) {
        auto byte = static_cast<unsigned char>(difference.extra[0]);
        letter = {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
    }
    return difference.hint == Hint::none
               ? ""
               : fill(words.hints[difference.hint],
                      {std::to_string(difference.line), visible(difference.extra), letter});
}

std::vector<std::string> slip_sentences(const Words &words, const Difference &difference,
                                        const std::vector<Slip> &left_out)
{
    std::vector<std::string> said;
    for (const LayoutSlip &slip : difference.slips) {
        std::string sentence = slip_sentence(words, slip);
        if (std::find(left_out.begin(), left_out.end(), slip.slip) == left_out.end() &&
            std::find(said.begin(), said.end(), sentence) == said.end()) {
            said.push_back(sentence);
        }
    }
    if (difference.kind == Kind::content && !said.empty()) {
        for (std::string &sentence : said) {
            sentence.insert(0, "  ");
        }
        said.insert(said.begin(), words.layout_too);
    }
    return said;
}

std::vector<Slip> slips_hinted(const CaseRun &how)
{
    std::vector<Slip> hinted;
    for (const HintRule &rule : rules) {
        // A line end at the text's end is all the slip says, and the hint says why.
        bool whole =
            rule.slip == Slip::missing_final_line_end || rule.slip == Slip::extra_final_line_end;
        if (rule.by_slip && whole && matches(rule, how)) {
            hinted.push_back(rule.slip);
        }
    }
    return hinted;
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

std::optional<CompilerError> compiler_error(std::string_view said)
{
    static const std::vector<Wording> known = wordings();
    // Only the first error counts: the rest often follow from it. A text left open may be said
    // first as a warning (clang's), and then cause another error.
    std::size_t at = said.find("error");
    if (said.substr(0, at).find("missing terminating") != std::string_view::npos) {
        at = said.find("missing terminating");
    }
    std::string_view first = at == std::string_view::npos ? said : said.substr(at);
    std::string line = plain_quotes(first.substr(0, first.find('\n')));
    for (const Wording &wording : known) {
        if (says(line, wording.text)) {
            return wording.error;
        }
    }
    return std::nullopt;
}

std::string compiler_sentence(const Words &words, std::string_view said)
{
    std::optional<CompilerError> error = compiler_error(said);
    return error ? words.compiler_errors[*error] : "";
}

} // namespace check
