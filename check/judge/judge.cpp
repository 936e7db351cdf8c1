// The judge: a run's verdict, and where and how its text differs from the one expected.
#include "judge/judge.h"

#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>

namespace check {
namespace {

// Blanks, tabs and line ends: LF, or CR LF as Windows writes it. A lone CR is not a line end,
// so it is not layout but a byte of the text.
bool is_layout(std::string_view text, std::size_t at)
{
    char c = text[at];
    return c == ' ' || c == '\t' || c == '\n' ||
           (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

// Where each byte that is not layout stands.
std::vector<std::size_t> content_of(std::string_view text)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_layout(text, i)) {
            at.push_back(i);
        }
    }
    return at;
}

std::size_t line_start(std::string_view text, std::size_t at)
{
    std::size_t end = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return end == std::string_view::npos ? 0 : end + 1;
}

std::size_t line_number(std::string_view text, std::size_t at)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

// The layout between two words: the blanks before its first line end, how many line ends,
// how many of them CR LF, and the blanks after the last.
struct Gap {
    std::string_view head;
    std::size_t ends = 0;
    std::size_t cr_lf = 0;
    std::string_view tail;
};

Gap gap_of(std::string_view text)
{
    Gap gap;
    std::size_t first = text.find('\n');
    std::size_t last = text.rfind('\n');
    gap.ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    gap.cr_lf = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        gap.cr_lf += text[i] == '\r' && text[i + 1] == '\n' ? 1 : 0;
    }
    if (first == std::string_view::npos) {
        gap.head = text;
        return gap;
    }
    gap.head = text.substr(0, first > 0 && text[first - 1] == '\r' ? first - 1 : first);
    gap.tail = text.substr(last + 1);
    return gap;
}

// The word that ends, or starts, at `at`, as far as layout.
std::string word_before(std::string_view text, std::size_t at)
{
    std::size_t start = at;
    while (start > 0 && !is_layout(text, start - 1) && at - start < 20) {
        --start;
    }
    return std::string(text.substr(start, at - start));
}

std::string word_after(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && !is_layout(text, end) && end - at < 20) {
        ++end;
    }
    return std::string(text.substr(at, end - at));
}

// After the last word: the same line ends, and invisible bytes after them.
bool only_bytes_after(const Gap &e, const Gap &f)
{
    return e.ends == f.ends && e.cr_lf == f.cr_lf && e.head == f.head && e.tail.empty() &&
           !f.tail.empty();
}

bool tab_for_blank(const Gap &e, const Gap &f)
{
    return e.head != f.head && f.head.find('\t') != std::string_view::npos &&
           e.head.find('\t') == std::string_view::npos;
}

// How the layout between the same two words differs, if it does. `from` is where the expected
// one starts; `first` and `last` say whether it is before the first word or after the last.
bool slip_between(std::string_view expected, std::size_t from, std::string_view e_run,
                  std::string_view f_run, bool first, bool last, LayoutSlip &slip)
{
    if (e_run == f_run) {
        return false;
    }
    Gap e = gap_of(e_run);
    Gap f = gap_of(f_run);
    slip.line = line_number(expected, from);
    if (first && e_run.empty()) {
        slip.slip = Slip::extra_at_start;
    } else if (last && only_bytes_after(e, f)) {
        slip.slip = Slip::bytes_after_end;
        slip.bytes = std::string(f.tail);
    } else if (f.ends != e.ends) {
        slip.slip =
            last ? (f.ends > e.ends ? Slip::extra_final_line_end : Slip::missing_final_line_end)
                 : (f.ends > e.ends ? Slip::extra_line_end : Slip::missing_line_end);
    } else if (f.cr_lf > e.cr_lf) {
        slip.slip = Slip::cr_lf;
    } else if (tab_for_blank(e, f)) {
        slip.slip = Slip::tab_for_blank;
    } else if (e.head != f.head && (e.ends > 0 || last)) {
        slip.slip =
            f.head.size() < e.head.size() ? Slip::missing_blank_at_end : Slip::extra_blank_at_end;
    } else if (e.head != f.head) {
        slip.slip =
            f.head.size() < e.head.size() ? Slip::missing_blank_between : Slip::extra_blank_between;
        slip.before = word_before(expected, from);
        slip.after = word_after(expected, from + e_run.size());
    } else {
        slip.slip = Slip::other_blanks;
        slip.line += e.ends;
    }
    return true;
}

// The slip in the layout before word j of the expected text and word k of the found one, if
// there is one, and room for it.
void add_slip(std::string_view expected, std::string_view found,
              const std::vector<std::size_t> &e_at, const std::vector<std::size_t> &f_at,
              std::size_t j, std::size_t k, std::vector<LayoutSlip> &slips)
{
    std::size_t e_from = j == 0 ? 0 : e_at[j - 1] + 1;
    std::size_t f_from = k == 0 ? 0 : f_at[k - 1] + 1;
    std::size_t e_to = j < e_at.size() ? e_at[j] : expected.size();
    std::size_t f_to = k < f_at.size() ? f_at[k] : found.size();
    LayoutSlip slip;
    if (slips.size() < most_kept &&
        slip_between(expected, e_from, expected.substr(e_from, e_to - e_from),
                     found.substr(f_from, f_to - f_from), j == 0, j == e_at.size(), slip)) {
        slips.push_back(slip);
        // A line end too many or too few may be a Windows one as well, where one is expected.
        Gap e = gap_of(expected.substr(e_from, e_to - e_from));
        if (slip.slip != Slip::cr_lf && e.ends > 0 &&
            gap_of(found.substr(f_from, f_to - f_from)).cr_lf > e.cr_lf) {
            LayoutSlip windows;
            windows.slip = Slip::cr_lf;
            windows.line = slip.line;
            slips.push_back(windows);
        }
    }
}

// After the words that differ, the texts may end alike: the layout between the words that both
// end with, and after the last, has slips of its own. Where they do not, the end of a text that
// stops early, or goes on, has nothing to match; but one byte too many leaves the line ends to
// compare.
void ending_slips(std::string_view expected, std::string_view found,
                  const std::vector<std::size_t> &e_at, const std::vector<std::size_t> &f_at,
                  std::size_t shared, std::vector<LayoutSlip> &slips)
{
    std::size_t ending = 0;
    while (shared + ending < e_at.size() && shared + ending < f_at.size() &&
           expected[e_at[e_at.size() - 1 - ending]] == found[f_at[f_at.size() - 1 - ending]]) {
        ++ending;
    }
    bool one_byte_more = shared == e_at.size() && f_at.size() == shared + 1;
    if (e_at.empty() || f_at.empty()) {
        return;
    }
    // A word that differs on the last line of both texts leaves their ends to compare.
    auto on_last_line = [&](std::string_view text, const std::vector<std::size_t> &at) {
        return shared < at.size() &&
               text.substr(at[shared], at.back() - at[shared]).find('\n') == std::string_view::npos;
    };
    if (ending == 0 && !one_byte_more) {
        if (on_last_line(expected, e_at) && on_last_line(found, f_at)) {
            add_slip(expected, found, e_at, f_at, e_at.size(), f_at.size(), slips);
        }
        return;
    }
    for (std::size_t back = std::max<std::size_t>(ending, 1); back-- > 0;) {
        add_slip(expected, found, e_at, f_at, e_at.size() - back, f_at.size() - back, slips);
    }
}

// The layout slips between the words that both texts share, and after the last of them; and,
// when the words differ, between those they end with.
std::vector<LayoutSlip> slips_of(std::string_view expected, std::string_view found,
                                 const std::vector<std::size_t> &e_at,
                                 const std::vector<std::size_t> &f_at, std::size_t shared)
{
    std::vector<LayoutSlip> slips;
    // The layout before the first word that differs counts when both texts have some there, or
    // when there is no such word; the rest of a text that stops, or goes on, has none to match.
    bool e_done = shared == e_at.size();
    bool f_done = shared == f_at.size();
    bool last_counts = e_done && f_done;
    if (!e_done && !f_done) {
        bool e_gap = e_at[shared] > (shared == 0 ? 0 : e_at[shared - 1] + 1);
        bool f_gap = f_at[shared] > (shared == 0 ? 0 : f_at[shared - 1] + 1);
        last_counts = e_gap && f_gap;
    }
    std::size_t runs = last_counts ? shared + 1 : shared;
    for (std::size_t j = 0; j < runs; ++j) {
        add_slip(expected, found, e_at, f_at, j, j, slips);
    }
    if (!(e_done && f_done)) {
        ending_slips(expected, found, e_at, f_at, shared, slips);
    }
    return slips;
}

bool only_layout(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!is_layout(text, i)) {
            return false;
        }
    }
    return true;
}

std::string_view without_first_line(std::string_view text)
{
    return text.substr(line_from(text, 0).size());
}

// A letter with an accent: a well-formed UTF-8 sequence of two bytes or more.
bool starts_accent(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    return byte >= 0xC3 && byte <= 0xC5 && at + 1 < text.size() &&
           (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80;
}

// What the first difference in content is. The texts' rests run from the start of the line
// of each where it is.
Hint content_hint(std::string_view expected, std::string_view found, std::size_t e_at,
                  std::size_t f_at, bool e_done, bool f_done, Difference &difference)
{
    std::string_view e_rest = expected.substr(difference.expected_start);
    std::string_view f_rest = found.substr(difference.found_start);
    if (e_done && !f_done && only_layout(found, f_at + 1)) {
        difference.extra = std::string(found.substr(f_at, 1));
        return Hint::one_byte_too_many;
    }
    std::string_view f_here = f_done ? std::string_view() : found.substr(f_at, 2);
    if (f_here == "/n" || f_here == "\\n") {
        return f_here[0] == '/' ? Hint::slash_n : Hint::backslash_n;
    }
    if (f_here == "\xC2\xA0") {
        return Hint::no_break_space;
    }
    if (!f_done && starts_accent(found, f_at)) {
        return Hint::accent;
    }
    if (!f_done && static_cast<unsigned char>(found[f_at]) >= 0xC0 &&
        (f_here.size() < 2 || (static_cast<unsigned char>(f_here[1]) & 0xC0) != 0x80)) {
        difference.extra = std::string(found.substr(f_at, 1)); // a Latin-1 letter, alone
        return Hint::latin1_accent;
    }
    if (f_done && line_start(expected, e_at) == e_at) {
        return Hint::stops_early;
    }
    if (!e_done && difference.column == 1 && !f_rest.empty() &&
        without_first_line(e_rest) == f_rest) {
        return Hint::missing_line;
    }
    if (!f_done && without_first_line(f_rest) == e_rest) {
        return Hint::extra_line;
    }
    return e_done && !f_done ? Hint::goes_on : Hint::none;
}

// The first few slips, and the rest apart.
void keep_slips(std::vector<LayoutSlip> slips, Difference &difference)
{
    if (slips.size() > most_slips) {
        auto first = static_cast<std::ptrdiff_t>(most_slips);
        difference.more_slips.assign(slips.begin() + first, slips.end());
    }
    slips.resize(std::min(slips.size(), most_slips));
    difference.slips = std::move(slips);
}

// The character at `at` that shows as nothing or passes for a blank, and its bytes; 0 for none.
std::size_t unseen_at(std::string_view text, std::size_t at, Unseen &what)
{
    constexpr std::pair<std::string_view, Unseen> known[] = {
        {"\xEF\xBB\xBF", Unseen::byte_order_mark},
        {"\xE2\x80\x8B", Unseen::zero_width_space},
        {std::string_view("\0", 1), Unseen::nul},
        {"\xC2\xA0", Unseen::no_break_space},
    };
    for (const auto &[bytes, kind] : known) {
        if (text.substr(at, bytes.size()) == bytes) {
            what = kind;
            return bytes.size();
        }
    }
    return 0;
}

// A character too many just after a shared word, where the expected text has a blank and then
// goes on as the found one does past it: "Hello, World" for "Hello World". Its place is the
// blank's.
void extra_after_word(std::string_view expected, std::string_view found,
                      const std::vector<std::size_t> &e_at, const std::vector<std::size_t> &f_at,
                      std::size_t shared, Difference &difference)
{
    if (shared == 0 || shared >= e_at.size() || shared + 1 >= f_at.size()) {
        return;
    }
    std::size_t after_word = e_at[shared - 1] + 1;
    std::size_t f_place = f_at[shared];
    if (f_place != f_at[shared - 1] + 1 || expected[after_word] != ' ' ||
        found[f_at[shared + 1]] != expected[e_at[shared]] ||
        std::ispunct(static_cast<unsigned char>(found[f_place])) == 0 ||
        line_start(expected, after_word) != difference.expected_start) {
        return;
    }
    std::size_t word = found.find_last_of(" \n", f_place - 1);
    word = word == std::string_view::npos ? 0 : word + 1;
    difference.column = after_word - difference.expected_start + 1;
    difference.hint = Hint::extra_after_word;
    difference.extra = std::string(found.substr(f_place, 1));
    difference.before = std::string(found.substr(word, f_place - word));
}

} // namespace

std::vector<UnseenAt> unseen_in(std::string_view text)
{
    std::vector<UnseenAt> found;
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < text.size();) {
        Unseen what = Unseen::nul;
        std::size_t size = unseen_at(text, i, what);
        if (size > 0) {
            found.push_back({what, line, column});
        }
        bool ends = text[i] == '\n';
        line += ends ? 1 : 0;
        column = ends ? 1 : column + 1;
        // A letter's bytes after its first count as no column of their own.
        i += size > 0 ? size : 1;
        while (size == 0 && i < text.size() &&
               (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            ++i;
        }
    }
    return found;
}

Difference compare(std::string_view expected, std::string_view found)
{
    Difference difference;
    if (expected == found) {
        return difference;
    }
    std::vector<std::size_t> e_at = content_of(expected);
    std::vector<std::size_t> f_at = content_of(found);
    std::size_t shared = 0;
    while (shared < e_at.size() && shared < f_at.size() &&
           expected[e_at[shared]] == found[f_at[shared]]) {
        ++shared;
    }
    bool e_done = shared == e_at.size();
    bool f_done = shared == f_at.size();
    if (e_done && f_done) { // the same words: the first byte that differs is the place
        difference.kind = Kind::layout;
        auto at = static_cast<std::size_t>(
            std::mismatch(expected.begin(), expected.end(), found.begin(), found.end()).first -
            expected.begin());
        difference.line = line_number(expected, at);
        difference.expected_start = difference.found_start = line_start(expected, at);
        difference.column = at - difference.expected_start + 1;
        keep_slips(slips_of(expected, found, e_at, f_at, shared), difference);
        difference.unseen = unseen_in(found);
        return difference;
    }
    difference.kind = Kind::content;
    // Where a text has no word left, the place is just after its last shared one.
    auto place = [&](const std::vector<std::size_t> &at, bool done) {
        return !done ? at[shared] : shared == 0 ? 0 : at[shared - 1] + 1;
    };
    std::size_t e_place = place(e_at, e_done);
    std::size_t f_place = place(f_at, f_done);
    // Where one text ends its line before the first word that differs and the other does not,
    // the texts part at the end of the last shared word: both places are there.
    if (shared > 0 && !e_done && !f_done &&
        (expected.substr(e_at[shared - 1], e_place - e_at[shared - 1]).find('\n') ==
         std::string_view::npos) !=
            (found.substr(f_at[shared - 1], f_place - f_at[shared - 1]).find('\n') ==
             std::string_view::npos)) {
        e_place = e_at[shared - 1] + 1;
        f_place = f_at[shared - 1] + 1;
    }
    difference.line = line_number(expected, e_place);
    difference.expected_start = line_start(expected, e_place);
    difference.column = e_place - difference.expected_start + 1;
    difference.found_start =
        f_done && only_layout(found, f_place) ? found.size() : line_start(found, f_place);
    // A character that shows as nothing stands where the found text has it, which may be a
    // blank's place in the expected one: its own column, not the next word's.
    Unseen unseen = Unseen::nul;
    if (!f_done && unseen_at(found, f_place, unseen) > 0) {
        difference.column = f_place - difference.found_start + 1;
    }
    difference.hint = content_hint(expected, found, e_place, f_place, e_done, f_done, difference);
    extra_after_word(expected, found, e_at, f_at, shared, difference);
    keep_slips(slips_of(expected, found, e_at, f_at, shared), difference);
    difference.unseen = unseen_in(found);
    return difference;
}

namespace {

// A program that reaches its memory limit is refused the memory: it then crashes, or its C++
// runtime throws std::bad_alloc, or it gives up. It failed by the limit when it had held half of
// it, or when the runtime says so; a crash well under the limit is a runtime error.
bool out_of_memory(const Run &run)
{
    return run.memory_limit > 0 && (run.peak_memory >= run.memory_limit / 2 ||
                                    run.err.find("std::bad_alloc") != std::string::npos);
}

// How the run ended, when that alone decides.
bool judge_end(const Run &run, Judgement &judgement)
{
    switch (run.end) {
    case End::output_limit:
        judgement.verdict = Verdict::output_limit;
        return true;
    case End::timed_out:
    case End::cpu_limit:
        judgement.verdict = Verdict::time_limit;
        return true;
    case End::signalled:
    case End::crashed:
        judgement.verdict = out_of_memory(run) ? Verdict::memory_limit : Verdict::runtime_error;
        return true;
    case End::not_started:
    case End::interrupted:
    case End::fault:
        judgement.verdict = Verdict::runtime_error;
        return true;
    case End::exited:
        if (run.code != 0 && out_of_memory(run)) {
            judgement.verdict = Verdict::memory_limit;
            return true;
        }
        break;
    }
    return false;
}

} // namespace

Judgement judge_start(std::string_view expected, const Run &run)
{
    Judgement judgement;
    if (judge_end(run, judgement)) {
        return judgement;
    }
    if (run.code != 0) {
        judgement.verdict = Verdict::runtime_error;
        return judgement;
    }
    judgement.difference = compare(expected, run.out);
    if (judgement.difference.kind == Kind::content || !run.err.empty()) {
        judgement.verdict = Verdict::wrong_answer;
    } else if (judgement.difference.kind == Kind::layout) {
        judgement.verdict = Verdict::presentation_error;
    }
    return judgement;
}

Judgement judge_loss(const Run &run, bool strict)
{
    Judgement judgement;
    if (!judge_end(run, judgement) && run.code == 0) {
        judgement.unreported_loss = true;
        judgement.verdict = strict ? Verdict::runtime_error : Verdict::accepted;
    }
    return judgement;
}

} // namespace check
