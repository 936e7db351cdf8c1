// What the checker prints: for one folder, a line per program and then the details of each one
// not accepted; for a class, a table of verdict codes with a row and a score per folder, the
// class's sums, and then the details.
#pragma once

#include "result/grade.h"
#include "result/result.h"
#include "words/words.h"

#include <cstddef>
#include <string>
#include <vector>

namespace check {

// A terminal's size, which the screen fits; 0 for none (a pipe or a file), where each line is as
// long as it is.
struct Fit {
    std::size_t columns = 0;
    std::size_t rows = 0;
};

// With `letters`, accented letters show as themselves (a terminal that takes UTF-8). One
// folder's lines are wrapped at blanks to fit `fit`'s width; a class's table fits it too: its
// rows broken at blanks, its long names on lines of their own; it has a grade beside each score
// when the grading asks for one.
std::string screen(const std::vector<FolderResult> &results, const Words &words,
                   const Grading &grading, bool as_class, bool brief, bool colour, bool letters,
                   const Fit &fit = {});

// A class's table a row at a time, for rows shown as they are judged: its columns as wide as the
// names of the folders not judged yet, and their grades, could need.
struct TableLayout {
    std::size_t first = 0;  // the names' column
    std::size_t grades = 0; // the grades' column, with its gap; 0 for none
    std::size_t columns = 0;
};
TableLayout table_layout(const std::vector<FolderResult> &unjudged, const Words &words,
                         const Grading &grading, std::size_t columns);
std::string table_top(const Words &words, const TableLayout &layout);
std::string table_row_lines(const FolderResult &result, const Words &words, const Grading &grading,
                            const TableLayout &layout, bool colour);
// What the screen shows of a class after its table's rows.
std::string after_table(const std::vector<FolderResult> &results, const Words &words, bool brief,
                        bool letters, const Fit &fit);

// A folder's grade as the reports write it: "6.5/10", out of the scale or of its points.
std::string grade_text(const FolderResult &result, const Grading &grading);

// A verdict's code in a class's table, with the mark of each Notice that holds for the program:
// `!` it left processes running, `>` it was refused a write outside its folder, `#` the sandbox
// stopped it.
std::string marked_code(const ProgramResult &program);
char notice_mark(Notice notice);

// The legend of each mark that the folders' table shows, a line each; empty for none. Where the
// folders' details follow, each sends to them.
std::vector<std::string> notice_legends(const std::vector<FolderResult> &results,
                                        const Words &words, bool with_details);

// How a round of a watch is shown.
struct RoundView {
    bool colour = false;
    bool letters = false;
    bool all_accepted = false;      // all four are accepted, as the last whole round found
    std::size_t judged = 0;         // how many programs, from the first, have a verdict yet
    const char *checking = nullptr; // the program being judged now, if one is
    Fit fit;
};

// One round of a watch: a line per program, the details of the first one not accepted, and how
// far the learner has come. Fitted to a terminal, its lines are wrapped at blanks, and the
// details are cut so that the verdicts and the progress stay on the screen.
std::string watch_round(const FolderResult &result, const Words &words, const RoundView &view);

} // namespace check
