// Moodle's assignment, both ways: the grading worksheet a teacher downloads, given back with
// each matched row's grade and feedback comment filled in, ready to upload; and the names under
// which its zip of feedback files takes one file per student.
#pragma once

#include "report/context.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace check {

// The members of each group whose folder was matched by the group's name: their participant
// numbers and names, for the feedback zip.
using GroupMembers =
    std::vector<std::pair<const FolderResult *, std::vector<std::pair<std::string, std::string>>>>;

struct FilledWorksheet {
    std::string text;                   // empty when the file is not a worksheet
    std::string missing;                // then, the first column it lacks, in each language
    int graded = 0;                     // rows matched to a folder
    int left = 0;                       // rows with no folder, left as they were
    int absent = 0;                     // rows with no folder, given 0
    std::vector<std::string> unmatched; // the folders' names with no row
    bool no_group_column = false;       // so a group's folder could not be matched by its name
    std::string above_maximum;          // a Maximum Grade that a grade written is above
    bool no_feedback = false;           // no feedback column: the grades only
    bool feedback_first = false;        // the feedback column first, which Moodle's import skips
    GroupMembers members;
};

// Finds its columns by their headers, as Moodle's importer does, in the languages whose names
// it knows (Identifier, Grade, Last modified (grade), and Feedback comments where comments are
// on), and matches a row to a folder by the number in its Identifier ("Participant 10001") and
// the ID in the folder's name, or, for a group's folder, by the group's name in its Group
// column. Every other column, and every row with no folder, is kept as it was; with
// `absent_zero`, a row with no folder and no grade gets 0.
FilledWorksheet fill_worksheet(std::string_view worksheet, const std::vector<FolderResult> &results,
                               const Words &words, const Grading &grading,
                               bool absent_zero = false);

// Where --moodle-worksheet=IN writes its copy: IN less .csv, then -graded.csv.
std::string graded_worksheet_name(const std::string &worksheet);

// The folder, in the feedback zip, for a student: Full Name_ID_assignsubmission_file_, which the
// upload matches by the ID; empty for a folder with no ID.
std::string feedback_folder(const FolderResult &result);
std::string feedback_folder(const std::string &name, const std::string &id);

} // namespace check
