// The sentences that explain a mistake: its slips in layout, what differs in content, the
// lesson's classic slips, and the commonest compiler errors.
#include "report/explain.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <cctype>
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
    {"profile-const", "1.6", "1.600000", 0, Slip::other_blanks, LessonHint::one_decimal, false},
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

// The text in the line, not as the start of a longer number: 1.600000, but not in 1.60000002.
bool holds(std::string_view line, const char *text)
{
    std::size_t size = std::string_view(text).size();
    for (std::size_t at = line.find(text); at != std::string_view::npos;
         at = line.find(text, at + 1)) {
        if (at + size >= line.size() || line[at + size] < '0' || line[at + size] > '9') {
            return true;
        }
    }
    return false;
}

std::string_view trimmed(std::string_view line)
{
    std::size_t start = line.find_first_not_of(" \t\r\n");
    std::size_t end = line.find_last_not_of(" \t\r\n");
    return start == std::string_view::npos ? "" : line.substr(start, end + 1 - start);
}

// A line that holds a value the program computes, and another value in its place.
bool value_differs(std::string_view expected, std::string_view found)
{
    std::string_view e = trimmed(expected);
    std::string_view f = trimmed(found);
    auto number = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("-0123456789") == std::string_view::npos;
    };
    return number(e) && number(f) && e != f;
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
    if (hint.says == LessonHint::computed_results && !value_differs(expected, found)) {
        return false;
    }
    return difference.kind == Kind::content && on_line(difference.line) &&
           (hint.expected == nullptr ||
            (holds(expected, hint.expected) && !holds(found, hint.expected))) &&
           (hint.found == nullptr || (holds(found, hint.found) && !holds(expected, hint.found)));
}

// "a, b and c".
std::string listed(const Words &words, const std::vector<std::string> &parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == parts.size() ? words.and_last : ", ") + parts[i];
    }
    return text;
}

std::string numbers(const Words &words, const std::vector<std::size_t> &values)
{
    std::vector<std::string> parts(values.size());
    std::transform(values.begin(), values.end(), parts.begin(),
                   [](std::size_t value) { return std::to_string(value); });
    return listed(words, parts);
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

// The names a beginner uses from a header, each with it. A name here is never "not known": the
// header is what is missing. The first four headers have sentences of their own.
struct FromHeader {
    const char *header;
    CompilerError error;
    std::vector<const char *> names;
};

const FromHeader from_headers[] = {
    {"<cstdio>", CompilerError::no_cstdio, {"printf", "puts"}},
    {"<iomanip>", CompilerError::no_iomanip, {"setprecision", "setw"}},
    {"<iostream>", CompilerError::no_iostream, {"cout", "cin", "endl", "cerr"}},
    {"<conio.h>", CompilerError::conio, {"getch", "_getch", "getche"}},
    {"<cstdio>", CompilerError::from_header, {"scanf", "getchar", "putchar", "fprintf"}},
    {"<cstdlib>",
     CompilerError::from_header,
     {"system", "exit", "abs", "rand", "srand", "atoi", "atof", "EXIT_SUCCESS"}},
    {"<cstring>", CompilerError::from_header, {"strlen", "strcpy", "strcmp", "strcat", "memset"}},
    {"<cmath>",
     CompilerError::from_header,
     {"sqrt", "pow", "fabs", "round", "floor", "ceil", "sin", "cos"}},
    {"<string>", CompilerError::from_header, {"string", "getline", "to_string"}},
};

// How each compiler says that a name is not declared: GCC's, clang's, and MSVC's by its error's
// number, the same in every language. Parts joined by | must all be there.
constexpr const char *undeclared[] = {"'{1}' was not declared",
                                      "'{1}' is not a member of 'std'",
                                      "undeclared identifier '{1}'",
                                      "no member named '{1}' in namespace 'std'",
                                      "C3861|'{1}'",
                                      "C2039|'{1}'",
                                      "C2065|'{1}'"};

// The compiler's words for each of the other common errors, in GCC's, clang's and MSVC's
// wording, for each CompilerError.
struct Wording {
    CompilerError error;
    std::vector<const char *> texts;
};

const Wording wordings[] = {
    {CompilerError::conio, {"conio.h"}},
    {CompilerError::missing_semicolon,
     {"expected ';'", "expected ',' or ';'", "C2143|missing ';'"}},
    {CompilerError::void_main, {"'::main' must return 'int'", "'main' must return 'int'"}},
    {CompilerError::main_without_type,
     {"forbids declaration of 'main' with no type", "C++ requires a type specifier", "C4430"}},
    {CompilerError::text_for_char,
     {"invalid conversion from 'const char*' to 'char'",
      "of type 'char' with an lvalue of type 'const char[", "C2440|'const char ["}},
    {CompilerError::less_or_equal, {"expected primary-expression before '<' token"}},
    {CompilerError::const_without_value,
     {"uninitialized 'const", "default initialization of an object of const type", "C2734"}},
    {CompilerError::array_too_small, {"initializer-string for", "C2117"}},
    {CompilerError::unknown_name,
     {"was not declared in this scope", "use of undeclared identifier", "is not a member of 'std'",
      "in namespace 'std'", "C3861", "C2065"}},
    {CompilerError::open_text, {"missing terminating", "C2001"}},
    {CompilerError::open_brace, {"expected '}' at end of input", "expected '}'", "C1075"}},
    {CompilerError::no_main,
     {"undefined reference to `main'", "undefined reference to 'main'",
      "undefined reference to `WinMain", "unresolved external symbol main",
      "unresolved external symbol _main", "unresolved external symbol WinMain"}},
    {CompilerError::no_stdio,
     {"stdio: No such file or directory", "'stdio' file not found", "C1083|'stdio'"}},
};

// The warnings that say a beginner's mistake in a program that compiled.
const Wording warnings[] = {
    {CompilerError::main_without_type, {"forbids declaration of 'main' with no type"}},
    {CompilerError::format_mismatch,
     {"expects argument of type", "format specifies type", "C4477", "C4313"}},
    {CompilerError::uninitialised,
     {"is used uninitialized", "may be used uninitialized", "is uninitialized when used", "C4700"}},
};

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

// The first of the wordings that the line says.
template <std::size_t N> const Wording *said_by(std::string_view line, const Wording (&all)[N])
{
    const Wording *found = std::find_if(std::begin(all), std::end(all), [&](const Wording &w) {
        return std::any_of(w.texts.begin(), w.texts.end(),
                           [&](const char *text) { return says(line, text); });
    });
    return found == std::end(all) ? nullptr : found;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A number written with a comma, as Portuguese writes it: 1,6.
bool decimal_comma(std::string_view text)
{
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',' && is_digit(text[i - 1]) && is_digit(text[i + 1])) {
            return true;
        }
    }
    return false;
}

// GCC's note of the header that declares a name: "is defined in header '<cstdlib>'".
std::string header_noted(std::string_view group)
{
    constexpr std::string_view noted = "is defined in header '";
    std::size_t at = group.find(noted);
    if (at == std::string_view::npos) {
        return "";
    }
    std::size_t from = at + noted.size();
    std::size_t end = group.find('\'', from);
    return end == std::string_view::npos ? "" : std::string(group.substr(from, end - from));
}

// The name after "std::" in the source the compiler quotes, for an error of std itself, which
// no header declares when none is included (clang's "undeclared identifier 'std'").
std::string std_name(std::string_view line, std::string_view group)
{
    if (!says(line, "undeclared identifier 'std'") && !says(line, "'std' has not been declared")) {
        return "";
    }
    std::size_t at = group.find("std::", line.size());
    std::size_t end = at == std::string_view::npos ? at : at + 5;
    while (end != std::string_view::npos && end < group.size() &&
           (is_digit(group[end]) || std::isalpha(static_cast<unsigned char>(group[end])) != 0 ||
            group[end] == '_')) {
        ++end;
    }
    return at == std::string_view::npos ? "" : std::string(group.substr(at + 5, end - at - 5));
}

// Curly quotes, as a word processor writes them, where the compiler stops at one: GCC's
// "extended character", clang's "<U+201C>", or an older GCC's "stray".
bool curly_quotes(std::string_view line, std::string_view group)
{
    bool curly = group.find("\xE2\x80\x9C") != std::string_view::npos ||
                 group.find("\xE2\x80\x9D") != std::string_view::npos || says(line, "<U+201C>") ||
                 says(line, "<U+201D>");
    return curly && (says(line, "extended character") || says(line, "unexpected character") ||
                     says(line, "stray") || says(line, "non-ASCII"));
}

// A text of several letters in single quotes in the quoted source: 'Hello World', but not '\n'
// nor a lone 'O'.
bool single_quoted_text(std::string_view quoted)
{
    for (std::size_t open = quoted.find('\''); open != std::string_view::npos;) {
        std::size_t close = quoted.find('\'', open + 1);
        if (close == std::string_view::npos) {
            return false;
        }
        std::string_view inside = quoted.substr(open + 1, close - open - 1);
        bool line_end = inside.find('\n') != std::string_view::npos;
        if (!line_end && inside.size() >= 3 && inside.front() != '\\') {
            return true;
        }
        open = line_end ? quoted.find('\'', close) : quoted.find('\'', close + 1);
    }
    return false;
}

// The first name in quotes: 'Printf' of "'Printf' was not declared".
std::string quoted_name(std::string_view line)
{
    std::size_t open = line.find('\'');
    std::size_t close = open == std::string_view::npos ? open : line.find('\'', open + 1);
    std::string name =
        close == std::string_view::npos ? "" : std::string(line.substr(open + 1, close - open - 1));
    return name.rfind("std::", 0) == 0 ? name.substr(5) : name;
}

// The name the compiler guesses was meant: GCC's "did you mean 'printf'?".
std::string suggested(std::string_view line)
{
    std::size_t at = line.find("did you mean ");
    return at == std::string_view::npos ? "" : quoted_name(line.substr(at));
}

// A beginner's common compiler error, and the name and header it is of, for a name that a
// header declares.
struct Diagnosis {
    std::optional<CompilerError> error;
    std::string name;
    std::string header;
    std::string guess = {}; // the name the compiler guesses was meant
};

// The error of a name that a header declares, when the first error is of such a name.
Diagnosis header_diagnosis(std::string_view line, std::string_view group)
{
    std::string from_std = std_name(line, group);
    for (const FromHeader &header : from_headers) {
        for (std::string_view name : header.names) {
            bool undeclared_name =
                std::any_of(std::begin(undeclared), std::end(undeclared),
                            [&](const char *form) { return says(line, fill(form, {name})); });
            if (name == from_std || undeclared_name) {
                return {header.error, std::string(name), header.header};
            }
        }
    }
    std::string noted = header_noted(group);
    std::size_t open = line.find('\'');
    std::size_t close = open == std::string_view::npos ? open : line.find('\'', open + 1);
    if (noted.empty() || close == std::string_view::npos) {
        return {};
    }
    return {CompilerError::from_header, std::string(line.substr(open + 1, close - open - 1)),
            noted};
}

bool diagnostic(std::string_view line, std::string_view kind)
{
    return line.find(kind) != std::string_view::npos;
}

// Whether a line of the compiler's starts another error, or what leads to one, or its sums.
bool starts_other(std::string_view line)
{
    return diagnostic(line, ": error") || diagnostic(line, ": warning") ||
           diagnostic(line, ": fatal error") || diagnostic(line, ": In ") ||
           diagnostic(line, "errors generated") || diagnostic(line, "error generated") ||
           diagnostic(line, "compilation terminated") || diagnostic(line, "): error C") ||
           diagnostic(line, "): warning C");
}

// The variable's declaration with a value, from its declaration in the source the compiler
// quotes ("int anos;"): "int anos = 15;"; empty where no lesson's type declares it.
std::string declared_with_value(const std::string &name, std::string_view said)
{
    const std::pair<const char *, const char *> types[] = {
        {"int", "15"},    {"long", "15"},    {"short", "15"}, {"unsigned", "15"},
        {"float", "1.6"}, {"double", "1.6"}, {"char", "'O'"}, {"bool", "true"}};
    for (const auto &[type, value] : types) {
        std::string declared = std::string(type) + " " + name;
        for (std::size_t at = said.find(declared); at != std::string_view::npos;
             at = said.find(declared, at + 1)) {
            std::size_t end = said.find_first_not_of(' ', at + declared.size());
            bool word_start =
                at == 0 || std::isalnum(static_cast<unsigned char>(said[at - 1])) == 0;
            if (word_start && end != std::string_view::npos &&
                (said[end] == ';' || said[end] == ',')) {
                return declared + " = " + value + ";";
            }
        }
    }
    return "";
}

std::string uninitialised_sentence(const Words &words, const std::string &name,
                                   std::string_view said)
{
    if (name.empty()) {
        return words.compiler_errors[CompilerError::uninitialised];
    }
    std::string example = declared_with_value(name, said);
    return example.empty()
               ? fill(words.uninitialised_named, {printable(name)})
               : fill(words.uninitialised_example, {printable(name), printable(example)});
}

} // namespace

std::string warning_sentence(const Words &words, std::string_view said)
{
    std::string plain = plain_quotes(said);
    for (std::size_t at = 0; at < plain.size();) {
        std::string_view line = line_from(plain, at);
        at += line.size();
        const Wording *known = diagnostic(line, "warning") ? said_by(line, warnings) : nullptr;
        if (known != nullptr && known->error == CompilerError::uninitialised) {
            return uninitialised_sentence(words, quoted_name(line), plain);
        }
        if (known != nullptr) {
            return words.compiler_errors[known->error];
        }
    }
    return "";
}

std::string first_error(std::string_view said)
{
    // A text left open may be said first as a warning (clang's), and then cause another error;
    // the linker's own line names what it lacks, before its driver's "error".
    std::size_t at = std::min(
        {said.find("error"), said.find("missing terminating"), said.find("undefined reference")});
    if (at == std::string_view::npos) {
        return std::string(said);
    }
    std::size_t start = said.rfind('\n', at);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::size_t end = said.find('\n', at);
    while (end != std::string_view::npos && end + 1 < said.size()) {
        std::string_view next = line_from(said, end + 1);
        if (starts_other(next)) {
            break;
        }
        end = said.find('\n', end + 1);
    }
    return std::string(said.substr(start, end == std::string_view::npos ? end : end + 1 - start));
}

std::size_t error_line(std::string_view said, std::string_view source)
{
    std::string_view line = line_from(said, 0);
    std::size_t at = line.find(source);
    if (at == std::string_view::npos || at + source.size() >= line.size()) {
        return 0;
    }
    std::size_t from = at + source.size() + 1; // after ':', or MSVC's '('
    std::size_t number = 0;
    for (std::size_t i = from; i < line.size() && is_digit(line[i]) && number < 1000000; ++i) {
        number = number * 10 + static_cast<std::size_t>(line[i] - '0');
    }
    return number;
}

namespace {
} // namespace

std::vector<std::string> unseen_sentences(const Words &words, const Difference &difference)
{
    constexpr std::size_t most_places = 4;
    std::vector<std::string> said;
    for (std::size_t kind = 0; kind < static_cast<std::size_t>(Unseen::count_); ++kind) {
        std::vector<std::string> places;
        std::size_t more = 0;
        for (const UnseenAt &at : difference.unseen) {
            if (static_cast<std::size_t>(at.what) != kind) {
                continue;
            }
            if (places.size() == most_places) {
                ++more;
                continue;
            }
            places.push_back(fill(places.empty() ? words.output_place : words.output_place_again,
                                  {std::to_string(at.line), std::to_string(at.column)}));
        }
        if (more > 0) {
            places.push_back(
                fill(more == 1 ? words.more_place : words.more_places, {std::to_string(more)}));
        }
        if (!places.empty()) {
            said.push_back(fill(words.unseen[static_cast<Unseen>(kind)], {listed(words, places)}));
        }
    }
    return said;
}

std::string content_sentence(const Words &words, const Difference &difference)
{
    std::string letter; // a Latin-1 byte, as the UTF-8 letter it stands for
    if (difference.extra.size() == 1 && static_cast<unsigned char>(difference.extra[0]) >= 0xA0) {
        auto byte = static_cast<unsigned char>(difference.extra[0]);
        letter = {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
    }
    bool comma = difference.hint == Hint::extra_after_word && difference.extra == ",";
    return difference.hint == Hint::none
               ? ""
               : fill(comma ? words.extra_comma : words.hints[difference.hint],
                      {std::to_string(difference.line), visible(difference.extra), letter,
                       printable(difference.before)});
}

std::vector<std::string> slip_sentences(const Words &words, const Difference &difference,
                                        const std::vector<Slip> &left_out)
{
    std::vector<LayoutSlip> all = difference.slips;
    all.insert(all.end(), difference.more_slips.begin(), difference.more_slips.end());
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const LayoutSlip &slip) {
                                 return std::find(left_out.begin(), left_out.end(), slip.slip) !=
                                        left_out.end();
                             }),
              all.end());
    // A Windows program ends every line with CR LF: one sentence says all of them.
    std::vector<std::size_t> cr_lf;
    for (const LayoutSlip &slip : all) {
        if (slip.slip == Slip::cr_lf) {
            cr_lf.push_back(slip.line);
        }
    }
    std::vector<std::string> said;
    std::vector<std::size_t> more; // the lines of the slips past the few said
    std::size_t hidden = 0;
    for (const LayoutSlip &slip : all) {
        std::string sentence = slip.slip == Slip::cr_lf && cr_lf.size() > 1
                                   ? fill(words.cr_lf_lines, {numbers(words, cr_lf)})
                                   : slip_sentence(words, slip);
        if (std::find(said.begin(), said.end(), sentence) != said.end()) {
            continue;
        }
        if (said.size() < most_slips) {
            said.push_back(sentence);
            continue;
        }
        ++hidden;
        if (more.empty() || more.back() != slip.line) {
            more.push_back(slip.line);
        }
    }
    if (!more.empty()) {
        said.push_back(fill(hidden == 1 ? words.more_slips_one : words.more_slips,
                            {std::to_string(hidden), numbers(words, more),
                             more.size() == 1 ? words.on_line : words.on_lines}));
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

namespace {

// A hint in the words of what the source writes with, where it is known.
const char *hint_sentence(const Words &words, LessonHint hint, LineEndBy writer)
{
    bool with_cout = writer == LineEndBy::cout || writer == LineEndBy::endl;
    bool with_printf = writer == LineEndBy::printf || writer == LineEndBy::puts;
    if (hint == LessonHint::no_line_end) {
        return words.no_line_end_by[writer];
    }
    if (hint == LessonHint::six_decimals && (with_cout || with_printf)) {
        return with_cout ? words.six_decimals_cout : words.six_decimals_printf;
    }
    return words.lesson_hints[hint];
}

} // namespace

std::vector<std::string> lesson_hints(const Words &words, const CaseRun &how)
{
    std::vector<std::string> said;
    // What differs in content first, then the slips in layout.
    for (bool by_slip : {false, true}) {
        for (const HintRule &rule : rules) {
            std::string sentence = hint_sentence(words, rule.says, how.line_end_by);
            if (rule.by_slip == by_slip && said.size() < most_hints && matches(rule, how) &&
                std::find(said.begin(), said.end(), sentence) == said.end()) {
                said.push_back(sentence);
            }
        }
    }
    return said;
}

namespace {

Diagnosis diagnosis(std::string_view said)
{
    // Only the first error counts: the rest often follow from it.
    std::string group = plain_quotes(first_error(said));
    std::string line(line_from(group, 0));
    Diagnosis known = header_diagnosis(line, group);
    if (known.error) {
        return known;
    }
    // Two slips of typing that the compilers' words do not name, but the quoted source shows.
    std::string_view quoted = std::string_view(group).substr(line.size());
    if (decimal_comma(quoted) &&
        (says(line, "expected unqualified-id") || says(line, "expected ';'"))) {
        return {CompilerError::decimal_comma, "", ""};
    }
    if (quoted.find("=<") != std::string_view::npos && says(line, "expected")) {
        return {CompilerError::less_or_equal, "", ""};
    }
    if (curly_quotes(line, group)) {
        return {CompilerError::curly_quotes, "", ""};
    }
    if (single_quoted_text(quoted) && group.find("'int'") != std::string::npos) {
        return {CompilerError::single_quoted, "", ""};
    }
    const Wording *wording = said_by(line, wordings);
    if (wording != nullptr && wording->error == CompilerError::unknown_name) {
        return {CompilerError::unknown_name, quoted_name(line), "", suggested(line)};
    }
    return wording == nullptr ? Diagnosis{} : Diagnosis{wording->error, "", ""};
}

} // namespace

std::optional<CompilerError> compiler_error(std::string_view said)
{
    return diagnosis(said).error;
}

std::string compiler_sentence(const Words &words, std::string_view said)
{
    Diagnosis found = diagnosis(said);
    if (!found.error) {
        return "";
    }
    if (*found.error == CompilerError::unknown_name) {
        return found.name.empty()    ? words.compiler_errors[*found.error]
               : found.guess.empty() ? fill(words.unknown_named, {found.name})
                                     : fill(words.unknown_suggested, {found.name, found.guess});
    }
    return found.name.empty() ? words.compiler_errors[*found.error]
                              : fill(*found.error == CompilerError::from_header
                                         ? words.from_header_named
                                         : words.compiler_errors[*found.error],
                                     {found.name, found.header});
}

std::string compiler_first_sentence(const Words &words, std::string_view said)
{
    std::string sentence = compiler_sentence(words, said);
    if (!sentence.empty()) {
        return sentence;
    }
    // No hint names it: the compiler's own words, never a bare lead-in.
    std::string line(line_from(plain_quotes(first_error(said)), 0));
    std::size_t at = line.find("error");
    std::size_t colon = at == std::string::npos ? at : line.find(": ", at);
    std::string message =
        colon == std::string::npos ? std::string(trimmed(line)) : line.substr(colon + 2);
    message = std::string(trimmed(message));
    return message.empty() ? "" : fill(words.compiler_first, {printable(message)});
}

} // namespace check
