// What the checker prints on standard output: a folder's lines and details, a class's table.
#include "report/screen.h"

#include "base/text.h"
#include "judge/lesson.h"
#include "report/explain_again.h"
#include "report/report.h"
#include "report/width.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace check {
namespace {

std::string padded(std::string_view text, std::size_t to)
{
    return std::string(text) + std::string(to > width(text) ? to - width(text) : 0, ' ') + "  ";
}

// Green for accepted, red for any other verdict, dim for a program that is not there.
std::string painted(bool colour, const std::string &text, const ProgramResult &program)
{
    if (!colour) {
        return text;
    }
    const char *escape = !counts(program) ? "\033[2m" : passes(program) ? "\033[32m" : "\033[31m";
    return escape + text + "\033[0m";
}

// Whether a program's lost write went unreported: a note for the teacher, as the lesson's own
// programs report theirs.
bool unreported(const FolderResult &result)
{
    return std::any_of(result.programs.begin(), result.programs.end(),
                       [](const ProgramResult &program) { return program.unreported_loss; });
}

// The sentence for a Notice that holds for the program, after a blank line; else nothing.
std::string notice_line(const Words &words, const ProgramResult &program, Notice notice)
{
    std::string said = notice_text(words, program, notice);
    return said.empty() ? "" : "\n" + said + "\n";
}

std::string details(const Words &words, const FolderResult &result, const Style &style)
{
    std::string text;
    for (const ProgramResult &program : result.programs) {
        std::string shown = details(words, program, style);
        text += shown.empty() ? "" : "\n" + shown;
    }
    for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
        for (const ProgramResult &program : result.programs) {
            text += notice_line(words, program, static_cast<Notice>(i));
        }
    }
    return text;
}

std::string verdict_line(const ProgramResult &program, const Words &words, bool colour)
{
    return padded(program.program, 13) + painted(colour, summary(words, program), program) + "\n";
}

// How it was taken in, and its grade, under a single folder's verdicts.
std::string taken_lines(const FolderResult &result, const Words &words, const Grading &grading)
{
    std::string text;
    if (!result.taken.inner.empty()) {
        text += fill(words.taken_inner, {printable(result.taken.inner)}) + "\n";
    }
    if (!result.taken.archive.empty()) {
        text += fill(words.taken_archive, {printable(result.taken.archive)}) + "\n";
    }
    if (graded(grading)) {
        text += std::string(words.grade) + ": " + grade_text(result, grading) + "\n";
    }
    return text.empty() ? text : "\n" + text;
}

// A folder's name as the table shows it: composed, so that its width is the one seen.
std::string name_of(const FolderResult &result)
{
    return composed(printable(shown_name(result)));
}

// The grade's column, with its gap: as wide as its title and its widest grade; none when no
// grade is asked for.
std::size_t grade_column(const std::vector<FolderResult> &results, const Words &words,
                         const Grading &grading)
{
    if (!graded(grading)) {
        return 0;
    }
    std::size_t most = width(words.grade);
    for (const FolderResult &result : results) {
        most = std::max(most, width(grade_text(result, grading)));
    }
    return most + 2;
}

// The columns of a row after its name: the programs', the score's and the grade's, each with
// its gap.
std::size_t after_name(const Words &words, std::size_t grades)
{
    std::size_t columns = width(words.score) + 2 + grades;
    for (const Program &program : programs) {
        columns += std::strlen(program.name) + 2;
    }
    return columns;
}

// The table's first column is as wide as the widest name; on a terminal, as the widest that
// fits in the room the other columns leave, and a name wider than that has a line of its own.
std::size_t first_column(const std::vector<FolderResult> &results, const Words &words,
                         std::size_t columns, std::size_t grades)
{
    std::size_t others = after_name(words, grades) + 2;
    std::size_t room = columns == 0 ? SIZE_MAX : columns > others ? columns - others : 0;
    std::size_t first = width(words.folder);
    for (const FolderResult &result : results) {
        std::size_t name = width(name_of(result));
        first = name <= room ? std::max(first, name) : first;
    }
    return first;
}

// A folder's row, after its name: its codes, its score and its grade, when there is one.
std::string table_row(const FolderResult &result, const Words &words, const Grading &grading,
                      std::size_t grades, bool colour)
{
    std::string row;
    for (const ProgramResult &program : result.programs) {
        std::string shown = marked_code(program);
        row += painted(colour, shown, program) +
               std::string(std::strlen(program.program) - shown.size() + 2, ' ');
    }
    std::string score = std::to_string(accepted(result)) + "/" + std::to_string(out_of(result));
    row += padded(score, width(words.score));
    return grades == 0 ? row : row + padded(grade_text(result, grading), grades - 2);
}

// The table's title line: the first column's, the programs', the score's and the grade's.
std::string table_head(const Words &words, std::size_t first, std::size_t grades,
                       std::size_t columns)
{
    std::string text = padded(words.folder, first);
    for (const Program &program : programs) {
        text += padded(program.name, 0);
    }
    text += grades == 0 ? std::string(words.score) : padded(words.score, 0) + words.grade;
    return columns > 0 && width(text) > columns ? wrapped_line(text, columns, first + 2)
                                                : text + "\n";
}

// On a terminal, a name too wide for its column goes on a line of its own above its row, and a
// remark too wide for the room after the score on the line below, under the codes.
std::string table_lines(const FolderResult &result, const Words &words, const Grading &grading,
                        const TableLayout &layout, bool colour)
{
    std::size_t first = layout.first;
    std::size_t columns = layout.columns;
    std::string name = name_of(result);
    bool own_line = width(name) > first;
    std::string row = padded(own_line ? "" : name, first) +
                      table_row(result, words, grading, layout.grades, colour);
    std::string note = remark(words, result);
    bool below = columns > 0 && width(row) + width(note) > columns;
    row += below ? "" : note;
    row.erase(row.find_last_not_of(' ') + 1);
    bool wide = columns > 0 && width(row) > columns; // narrower than the codes themselves
    std::string text =
        (own_line ? name + "\n" : "") + (wide ? wrapped_line(row, columns, first + 2) : row + "\n");
    if (below && !note.empty()) {
        text += wrapped_line(std::string(first + 2, ' ') + note, columns, first + 2);
    }
    return text;
}

// A mark beside a code says what a teacher should know of its runs, as a line after the table
// says, its lines after the first under its words, not its mark.
std::string table_legends(const std::vector<FolderResult> &results, const Words &words,
                          std::size_t columns, bool with_details)
{
    std::string text;
    for (const std::string &legend : notice_legends(results, words, with_details)) {
        text += columns == 0 ? legend + "\n" : wrapped_line(legend, columns, 3); // "!: "
    }
    return text;
}

// How many folders have every program accepted, and how many pass each program.
std::string sums(const std::vector<FolderResult> &results, const Words &words)
{
    std::string text = "\n" + class_sum(words, results) + "\n";
    for (std::size_t i = 0; i < std::size(programs); ++i) {
        text += padded(programs[i].name, 13) + program_sum(words, results, i) + "\n";
    }
    return text;
}

std::string class_details(const std::vector<FolderResult> &results, const Words &words,
                          bool letters)
{
    std::string text;
    Marks marks;
    Style style;
    style.legend = false; // each note that every folder would repeat is said once, at the end
    style.letters = letters;
    style.marks = &marks;
    int unreported_folders = 0;
    for (const FolderResult &result : results) {
        std::string shown = details(words, result, style);
        if (!shown.empty()) {
            text += "\n== " + printable(shown_name(result)) + "\n" + shown.substr(1);
        }
        unreported_folders += unreported(result) ? 1 : 0;
    }
    std::string said = legend(words, marks);
    text += said.empty() ? "" : "\n" + said + "\n";
    return unreported_folders == 0
               ? text
               : text + "\n" +
                     fill(words.note_unreported_class, {std::to_string(unreported_folders)}) + "\n";
}

} // namespace

namespace {

std::size_t lines_in(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Lines as they are, or wrapped to the terminal's width.
std::string fit_width(const std::string &text, const Fit &fit)
{
    return fit.columns == 0 ? text : wrapped(text, fit.columns);
}

// The details' lines in the pieces that are kept or cut whole, each wrapped to the terminal's
// width: the line expected with the line found under it, as half a comparison shows nothing;
// a text shown whole with its title; any other line on its own.
std::vector<std::string> pieces(std::string_view details, const Words &words, const Fit &fit)
{
    std::string found = std::string("  ") + words.found_line;
    std::vector<std::string> parts;
    const std::string titles[] = {std::string("  ") + words.expected_whole + "\n",
                                  std::string("  ") + words.found_whole + "\n"};
    bool in_text = false; // after the title of a text shown whole
    while (!details.empty()) {
        std::size_t end = std::min(details.find('\n'), details.size() - 1) + 1;
        std::string_view line = details.substr(0, end);
        details.remove_prefix(end);
        bool joins = !parts.empty() && (line.substr(0, found.size()) == found ||
                                        (in_text && line.substr(0, 4) == "    "));
        in_text = line == titles[0] || line == titles[1] || (in_text && joins);
        if (joins) {
            parts.back() += fit_width(std::string(line), fit);
        } else {
            parts.push_back(fit_width(std::string(line), fit));
        }
    }
    return parts;
}

// Whether a piece is the legend of the marks in the texts above it, which ends the details.
bool is_legend(const std::string &part)
{
    return part.rfind("  (", 0) == 0 && part.size() >= 2 &&
           part.compare(part.size() - 2, 2, ")\n") == 0;
}

// The pieces, from the first, that fit in `room` lines, with the legend of their marks when one
// is kept; how many lines they take.
std::string kept_pieces(const std::vector<std::string> &parts, std::size_t room, std::size_t &taken)
{
    bool legend = !parts.empty() && is_legend(parts.back());
    std::size_t end = parts.size() - (legend ? 1 : 0);
    std::size_t kept_for = legend ? lines_in(parts.back()) : 0;
    std::string text;
    taken = 0;
    for (std::size_t i = 0; i < end && taken + lines_in(parts[i]) + kept_for <= room; ++i) {
        text += parts[i];
        taken += lines_in(parts[i]);
    }
    if (legend && taken > 0) {
        text += parts.back();
        taken += kept_for;
    }
    return text;
}

std::size_t lines_of(const std::vector<std::string> &parts)
{
    return std::accumulate(
        parts.begin(), parts.end(), std::size_t{0},
        [](std::size_t sum, const std::string &part) { return sum + lines_in(part); });
}

// The line that says how many of the details' lines are not shown: `cut` and `cut_one` are its
// words, for several and for one.
std::string cut_line(const char *cut, const char *cut_one, std::size_t hidden, const Fit &fit)
{
    return fit_width("  " + fill(hidden == 1 ? cut_one : cut, {std::to_string(hidden)}) + "\n",
                     fit);
}

// The lines of a round that fit the terminal's height: the verdicts, the first sentence of each
// program to fix and the progress always, the rest of the details as far as there is room, cut
// with a line that says how many more there are.
std::string fitted(const std::string &head, const std::string &details, const std::string &tail,
                   const Words &words, const Fit &fit)
{
    std::vector<std::string> parts = pieces(details, words, fit);
    std::size_t fixed = lines_in(head) + lines_in(tail);
    std::size_t all = lines_of(parts);
    if (fit.rows == 0 || fixed + all <= fit.rows) {
        return head + kept_pieces(parts, all, all) + tail;
    }
    std::size_t room = fit.rows > fixed ? fit.rows - fixed : 0;
    // No fewer lines than with a smaller number.
    std::size_t said = lines_in(cut_line(words.watch_cut, words.watch_cut_one, all, fit));
    std::size_t kept = 0;
    std::string shown = kept_pieces(parts, room > said ? room - said : 0, kept);
    if (kept == 0) { // not one of the details: no room to say so either
        return head + tail;
    }
    return head + shown + cut_line(words.watch_cut, words.watch_cut_one, all - kept, fit) + tail;
}

// A program's details parted after its first sentence: its heading and that sentence, which
// stay on the screen, and the rest. Empty for a program with none.
std::pair<std::string, std::string> parted(const std::string &shown)
{
    std::size_t heading = shown.find('\n') + 1;
    std::size_t first = std::min(shown.find('\n', heading), shown.size() - 1) + 1;
    if (shown.empty() || first <= heading) {
        return {shown, ""};
    }
    return {shown.substr(0, first), shown.substr(first)};
}

// A verdict's line, wrapped under its verdict.
std::string verdict_wrapped(const ProgramResult &program, const Words &words, bool colour,
                            const Fit &fit)
{
    std::string line = verdict_line(program, words, colour);
    line.pop_back(); // its line end
    return fit.columns == 0 ? line + "\n" : wrapped_line(line, fit.columns, 15);
}

// "profile: its first sentence", wrapped under it; nothing for a program with none.
std::string said_first(const ProgramResult &program, const std::string &first, const Fit &fit)
{
    std::size_t heading = first.find('\n') + 1;
    if (heading >= first.size()) {
        return "";
    }
    std::string_view sentence = std::string_view(first).substr(heading);
    sentence.remove_suffix(1);
    sentence.remove_prefix(std::min(sentence.find_first_not_of(' '), sentence.size()));
    std::string said = program.program;
    said += ": ";
    said += sentence;
    return fit.columns == 0 ? said + "\n" : wrapped_line(said, fit.columns, 2);
}

// One folder on a terminal: its verdicts' rows wrapped under their verdicts; with a height, each
// verdict and each failing program's first sentence on the screen above the shell's next
// prompt, and the evidence after them as far as there is room, cut with a line that says how to
// see it all. A pipe or a file has it whole.
std::string one_folder_fitted(const FolderResult &result, const Words &words,
                              const Grading &grading, bool colour, bool letters, const Fit &fit)
{
    std::string head;
    for (const ProgramResult &program : result.programs) {
        head += verdict_wrapped(program, words, colour, fit);
    }
    head += fit_width(taken_lines(result, words, grading), fit);
    Style style;
    style.letters = letters;
    std::vector<std::string> firsts;
    std::string compact; // each one's first sentence alone, for a terminal too short for more
    std::vector<std::vector<std::string>> evidence;
    std::size_t fixed = lines_in(head) + 1; // and the prompt's line
    std::size_t all = 0;
    for (const ProgramResult &program : result.programs) {
        auto [first, rest] = parted(details(words, program, style));
        if (first.empty()) {
            continue;
        }
        firsts.push_back(fit_width("\n" + first, fit));
        compact += said_first(program, first, fit);
        evidence.push_back(pieces(rest, words, fit));
        fixed += lines_in(firsts.back());
        all += lines_of(evidence.back());
    }
    std::string notes;
    for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
        for (const ProgramResult &program : result.programs) {
            notes += notice_line(words, program, static_cast<Notice>(i));
        }
    }
    notes = fit_width(notes, fit);
    fixed += lines_in(notes);
    bool cut = fit.rows > 0 && fixed + all > fit.rows;
    std::size_t said = cut ? lines_in(cut_line(words.plain_cut, words.plain_cut_one, all, fit)) : 0;
    if (cut && fixed + said > fit.rows) {
        return head + (compact.empty() ? "" : "\n" + compact) + notes +
               cut_line(words.plain_cut, words.plain_cut_one, all, fit);
    }
    std::size_t room = !cut ? all : fit.rows - fixed - said;
    std::string text = head;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        std::size_t taken = 0;
        text += firsts[i] + kept_pieces(evidence[i], room - kept, taken);
        kept += taken;
        room = taken < lines_of(evidence[i]) ? kept : room; // nothing after a piece cut
    }
    text += notes;
    return cut ? text + cut_line(words.plain_cut, words.plain_cut_one, all - kept, fit) : text;
}

} // namespace

std::string watch_round(const FolderResult &result, const Words &words, const RoundView &view)
{
    std::string head;
    std::string details;
    std::string top;    // the first program to fix: its heading and its first sentence
    std::string others; // the first sentence of each other program to fix
    std::string firsts; // each program's first sentence, for a terminal too short for more
    std::string notes;
    Style style;
    style.letters = view.letters;
    std::size_t judged = std::min(view.judged, result.programs.size());
    for (std::size_t i = 0; i < judged; ++i) {
        head += verdict_wrapped(result.programs[i], words, view.colour, view.fit);
        for (int n = 0; n < static_cast<int>(Notice::count_); ++n) {
            notes += notice_line(words, result.programs[i], static_cast<Notice>(n));
        }
        std::string shown = check::details(words, result.programs[i], style);
        auto [first, rest] = parted(shown);
        std::string said = said_first(result.programs[i], first, view.fit);
        if (said.empty()) {
            continue; // its heading alone, or nothing
        }
        firsts += said;
        if (top.empty()) { // the first to fix: its heading and sentence stay, then its details
            top = "\n" + fit_width(first, view.fit);
            details = rest;
        } else {
            others += said;
        }
    }
    // What the sandbox saw of a run, whatever its verdict, first: it is short, and may be why.
    details.insert(0, notes);
    auto passed =
        std::count_if(result.programs.begin(),
                      result.programs.begin() + static_cast<std::ptrdiff_t>(judged), passes);
    std::string all =
        view.all_accepted ? fit_width(std::string(words.watch_all) + "\n", view.fit) : "";
    std::string progress =
        fit_width(fill(words.watch_progress,
                       {std::to_string(passed), std::to_string(result.programs.size())}) +
                      "\n",
                  view.fit);
    if (view.checking != nullptr) {
        progress += fit_width(fill(words.watch_checking, {view.checking}) + "\n", view.fit);
    }
    std::string tail = (all.empty() ? "" : "\n" + all) + (head.empty() ? "" : "\n") + progress;
    std::string below = (others.empty() ? "" : "\n" + others) + tail;
    // Too short a terminal for the blank lines and the first one's heading: each program's
    // first sentence under the verdicts, and nothing else.
    if (view.fit.rows > 0 && lines_in(head + top) + lines_in(below) > view.fit.rows) {
        return head + firsts + all + progress;
    }
    return fitted(head + top, details, below, words, view.fit);
}

std::string grade_text(const FolderResult &result, const Grading &grading)
{
    Grade grade = grade_of(result, grading);
    return points_text(grade.scaled) + "/" +
           points_text(grading.scale > 0 ? grading.scale : grade.max_points);
}

char notice_mark(Notice notice)
{
    constexpr char marks[] = {'!', '>', '#', '='};
    static_assert(std::size(marks) == static_cast<std::size_t>(Notice::count_));
    return marks[static_cast<int>(notice)];
}

std::string marked_code(const ProgramResult &program)
{
    std::string shown = counts(program) ? code(program.verdict) : "-";
    for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
        if (noticed(program, static_cast<Notice>(i))) {
            shown += notice_mark(static_cast<Notice>(i));
        }
    }
    return shown;
}

std::vector<std::string> notice_legends(const std::vector<FolderResult> &results,
                                        const Words &words, bool with_details)
{
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
        auto notice = static_cast<Notice>(i);
        bool marked = std::any_of(results.begin(), results.end(), [&](const FolderResult &result) {
            return noticed(result, notice);
        });
        if (marked) {
            lines.push_back(
                fill(words.notice_legends[notice], {std::string(1, notice_mark(notice))}) +
                (with_details ? words.see_details : ""));
        }
    }
    return lines;
}

TableLayout table_layout(const std::vector<FolderResult> &unjudged, const Words &words,
                         const Grading &grading, std::size_t columns)
{
    TableLayout layout;
    layout.columns = columns;
    if (graded(grading) && !unjudged.empty()) {
        // A grade is at most what it is out of, with two decimals.
        Grade most = grade_of(unjudged.front(), grading);
        double out = grading.scale > 0 ? grading.scale : most.max_points;
        std::size_t grade = width(points_text(std::floor(out))) + 3 + 1 + width(points_text(out));
        layout.grades = std::max(width(words.grade), grade) + 2;
    }
    layout.first = first_column(unjudged, words, columns, layout.grades);
    return layout;
}

std::string table_top(const Words &words, const TableLayout &layout)
{
    return table_head(words, layout.first, layout.grades, layout.columns);
}

std::string table_row_lines(const FolderResult &result, const Words &words, const Grading &grading,
                            const TableLayout &layout, bool colour)
{
    return table_lines(result, words, grading, layout, colour);
}

std::string after_table(const std::vector<FolderResult> &results, const Words &words, bool brief,
                        bool letters, const Fit &fit)
{
    std::string text = table_legends(results, words, fit.columns, !brief) + sums(results, words);
    return brief ? text
                 : text + explain_again(results, words, fit.columns) +
                       class_details(results, words, letters);
}

std::string screen(const std::vector<FolderResult> &results, const Words &words,
                   const Grading &grading, bool as_class, bool brief, bool colour, bool letters,
                   const Fit &fit)
{
    if (!as_class && brief) {
        std::string text;
        for (const ProgramResult &program : results.front().programs) {
            text += verdict_wrapped(program, words, colour, fit);
        }
        return text + fit_width(taken_lines(results.front(), words, grading), fit);
    }
    if (!as_class) { // on a terminal, fitted as a watch's round is
        return one_folder_fitted(results.front(), words, grading, colour, letters, fit);
    }
    TableLayout layout;
    layout.columns = fit.columns;
    layout.grades = grade_column(results, words, grading);
    layout.first = first_column(results, words, fit.columns, layout.grades);
    std::string text = table_top(words, layout);
    for (const FolderResult &result : results) {
        text += table_lines(result, words, grading, layout, colour);
    }
    return text + after_table(results, words, brief, letters, fit);
}

} // namespace check
