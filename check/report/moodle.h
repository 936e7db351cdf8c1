// Moodle's assignment, both ways: the grading worksheet a teacher downloads, given back with
// each matched row's grade and feedback comment filled in, ready to upload; and the names under
// which its zip of feedback files takes one file per student.
#pragma once

#include "report/context.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <string_view>
#include <vector>

namespace check {

struct FilledWorksheet {
    std::string text;                   // empty when the file is not a worksheet
    std::string missing;                // then, the first column it lacks
    int graded = 0;                     // rows matched to a folder
    int left = 0;                       // rows with no folder, left as they were
    std::vector<std::string> unmatched; // the folders' names with no row
    std::string above_maximum;          // a Maximum Grade that a grade written is above
};

// Finds its columns by their headers, as Moodle's importer does (Identifier, Grade, Feedback
// comments), and matches a row to a folder by the number in its Identifier ("Participant 10001")
// and the ID in the folder's name. Every other column, and every row with no folder, is kept
// as it was.
FilledWorksheet fill_worksheet(std::string_view worksheet, const std::vector<FolderResult> &results,
                               const Words &words, const Grading &grading);

// Where --moodle-worksheet=IN writes its copy: IN less .csv, then -graded.csv.
std::string graded_worksheet_name(const std::string &worksheet);

// The folder, in the feedback zip, for a student: Full Name_ID_assignsubmission_file_, which the
// upload matches by the ID; empty for a folder with no ID.
std::string feedback_folder(const FolderResult &result);

} // namespace check
