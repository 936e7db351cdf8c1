// The words of the gradebooks' reports and of the page's facts, in both languages: apart from
// words.h so that each gradebook's sentences stand together for a translator.
#pragma once

#include "words/words.h"

namespace check {

struct GradebookWords {
    const char *one_folder;       // {1} the option: it writes one student's result
    const char *no_github_output; // --classroom outside a GitHub Actions step
    const char *points;           // {1} of {2} points
    const char *grade;            // grade {1} of {2}
    const char *accepted_of;      // {1} of {2} accepted
    const char *summary_title;    // the Markdown summary's heading
    const char *program_column;
    const char *verdict_column;
    const char *points_column;
    // The worksheet: not one ({1} the file, {2} the column it lacks); what was done with it.
    const char *not_a_worksheet;
    const char *worksheet_done; // {1} rows graded, {2} with no folder, {3} the file written
    const char *no_row;         // {1} the folders with no row in the worksheet
    const char *above_maximum;  // {1} the worksheet's Maximum Grade
    const char *no_archive;     // a build without libarchive
    const char *feedback_done;  // {1} pages, {2} the zip
    const char *feedback_title; // {1} the student's name
    // The page's facts.
    const char *made;   // {1} the date, {2} the checker's version
    const char *limits; // {1} seconds, {2} MiB (or none), {3} strict or not
    const char *no_memory_limit;
    const char *strict;
    const char *points_each; // {1} program: points, ...
    const char *scale;       // {1}
    const char *credit;      // {1} code: share, ...
    const char *required;    // {1} the programs
    const char *none_required;
    const char *sort_by;
    const char *grade_column;
    const char *name_column;
    // The worksheet, further: no feedback column; the feedback column first, which Moodle's
    // import skips; with --grade-absent, worksheet_done's sentence that counts the rows with no
    // folder given 0 too ({1} graded, {2} with no folder, {3} given 0, {4} left, {5} the file);
    // a group's folder with no Group column.
    const char *no_feedback_column;
    const char *feedback_first;
    const char *absent_done;
    const char *no_group_column;
};

extern const GradebookWords english_gradebook;
extern const GradebookWords portuguese_gradebook;

// The gradebook's words in the language of `words`.
const GradebookWords &gradebook_words(const Words &words);

} // namespace check
