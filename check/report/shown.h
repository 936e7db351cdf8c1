// How a learner's text, or a tool's, is shown: line by line, with its invisible bytes made
// visible, cut where a loop made it endless; and the legend of the marks that it then uses.
#pragma once

#include "base/text.h"
#include "words/words.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace check {

// How texts are shown: with accented letters as themselves (a terminal or a file that takes
// UTF-8) or as their bytes; and the marks used so far, when the caller keeps count.
struct Style {
    bool legend = true; // else the caller says the legend once, from `marks`
    bool letters = false;
    Marks *marks = nullptr;
};

// One line of a learner's text, as `visible` shows it, cut if it is very long; or, `as_it_is`,
// a tool's message with only its control bytes shown.
std::string shown_line(const Words &words, std::string_view line, const Style &style,
                       bool as_it_is = false);

// The text's lines, indented, each as `shown_line` shows it, cut after `most` lines.
std::string shown_lines(const Words &words, std::string_view text, std::size_t most,
                        const Style &style, bool as_they_are = false);

// "(· is a blank, \n a line end)", for the marks used; empty for none.
std::string legend(const Words &words, const Marks &marks);

// A text as text in XML or HTML, never as markup: printable, so UTF-8 with no control byte
// that XML 1.0 refuses, and with & < > " ' as entities.
std::string markup(std::string_view text);

// A text of lines as a page's preformatted block: each line a block of its own, as `markup`
// writes it, so that a line too long for the page wraps under a mark that says it goes on,
// and never reads as a line of its own (see `preformatted_style`).
std::string preformatted(std::string_view text);

// The page's style for `preformatted`: a line that wraps goes on indented, beside a bar.
extern const char *const preformatted_style;

} // namespace check
