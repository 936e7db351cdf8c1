// Texts shown line by line, with their invisible bytes made visible, and the legend of marks.
#include "report/shown.h"

#include "base/text.h"

#include <algorithm>
#include <vector>

namespace check {
namespace {

// Lines a learner's loop made endless are cut, so that one screen still shows the rest.
constexpr std::size_t widest = 200;

// A tool's own message, such as the compiler's, as it is; but its control bytes, which might
// come from the learner's source and would drive the terminal, are shown as `visible` shows them.
std::string controls_shown(std::string_view text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool control = static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
        std::size_t bidi = bidi_control(text, i);
        shown += bidi > 0               ? bidi_shown(text.substr(i, bidi))
                 : control && c != '\t' ? visible(std::string_view(&c, 1))
                                        : std::string(1, c);
        i += bidi > 0 ? bidi - 1 : 0;
    }
    return shown;
}

} // namespace

std::string shown_line(const Words &words, std::string_view line, const Style &style, bool as_it_is)
{
    if (as_it_is) {
        line = line.substr(0, line.find_last_not_of("\r\n") + 1);
    }
    std::string_view kept = line.substr(0, widest);
    std::string shown = as_it_is ? controls_shown(kept) : visible(kept, style.letters, style.marks);
    return line.size() <= widest
               ? shown
               : shown + " " +
                     fill(line.size() - widest == 1 ? words.more_byte : words.more_bytes,
                          {std::to_string(line.size() - widest)});
}

std::string shown_lines(const Words &words, std::string_view text, std::size_t most,
                        const Style &style, bool as_they_are)
{
    std::string shown;
    std::size_t count = 0;
    std::size_t start = 0;
    for (; start < text.size() && count < most; ++count) {
        std::string_view line = line_from(text, start);
        shown += "    " + shown_line(words, line, style, as_they_are) + "\n";
        start += line.size();
    }
    if (start < text.size()) {
        std::string_view rest = text.substr(start);
        std::size_t left = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) +
                           (rest.back() == '\n' ? 0 : 1);
        shown += "    " +
                 fill(left == 1 ? words.more_line : words.more_lines, {std::to_string(left)}) +
                 "\n";
    }
    return shown.empty() ? "    " + std::string(words.nothing) + "\n" : shown;
}

std::string legend(const Words &words, const Marks &marks)
{
    std::vector<std::string> said;
    if (marks.blank) {
        said.emplace_back(words.legend_blank);
    }
    if (marks.line_end || marks.cr_lf) {
        std::string ends = marks.line_end && marks.cr_lf ? R"(\n, \r\n)"
                           : marks.cr_lf                 ? R"(\r\n)"
                                                         : R"(\n)";
        said.push_back(fill(words.legend_line_end, {ends}));
    }
    for (auto [used, sentence] : {std::pair{marks.tab, words.legend_tab},
                                  {marks.cr, words.legend_cr},
                                  {marks.byte, words.legend_byte},
                                  {marks.backslash, words.legend_backslash}}) {
        if (used) {
            said.emplace_back(sentence);
        }
    }
    std::string parts;
    for (const std::string &part : said) {
        parts += (parts.empty() ? "" : ", ") + part;
    }
    return parts.empty() ? "" : fill(words.legend, {parts});
}

std::string markup(std::string_view text)
{
    std::string kept;
    for (char c : printable(text, true)) {
        switch (c) {
        case '&':
            kept += "&amp;";
            break;
        case '<':
            kept += "&lt;";
            break;
        case '>':
            kept += "&gt;";
            break;
        case '"':
            kept += "&quot;";
            break;
        case '\'':
            kept += "&#39;";
            break;
        default:
            kept += c;
        }
    }
    return kept;
}

namespace {

// A line whose indent is glued to its first letter, so that it never wraps alone; its overflow
// goes on past the indent, beside the bar.
std::string indented_line(std::string_view line)
{
    std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    if (indent == 0 || indent == line.size()) {
        return "<span class=\"l\">" + markup(line) + "</span>";
    }
    std::size_t glued = indent + 1;
    while (glued < line.size() && (static_cast<unsigned char>(line[glued]) & 0xC0) == 0x80) {
        ++glued;
    }
    return R"(<span class="l" style="--i:)" + std::to_string(indent) + R"(ch"><span class="g">)" +
           markup(line.substr(0, glued)) + "</span>" + markup(line.substr(glued)) + "</span>";
}

} // namespace

std::string preformatted(std::string_view text)
{
    std::string lines = "<pre>";
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        lines += indented_line(text.substr(start, end - start));
        start = end + 1;
    }
    return lines + "</pre>";
}

// The first line's height is painted over with the block's ground, so that the bar in the
// indent shows beside the lines that go on only.
const char *const preformatted_style = R"(
pre { white-space: pre-wrap; overflow-wrap: anywhere; background: #f4f4f4; padding: .5rem;
      line-height: 1.4; }
pre .l { display: block; min-height: 1.4em; padding-left: calc(var(--i, 0ch) + 2ch);
         text-indent: calc(-2ch - var(--i, 0ch));
         background: linear-gradient(#f4f4f4, #f4f4f4) 0 0 / 100% 1.4em no-repeat,
                     linear-gradient(90deg, #767676 2px, transparent 2px) .6ch 0 / 1ch 100% no-repeat; }
pre .g { white-space: pre; }
)";

} // namespace check
