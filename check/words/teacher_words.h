// The words of a teacher's view of the class: what to explain again, the page's picture of the
// verdicts, and the line that says how far a class's run is. Apart from words.h, so that they
// stand together for a translator.
#pragma once

#include "words/words.h"

namespace check {

struct TeacherWords {
    const char *explain_title;
    const char *group_one;                // {1} the program, {2} the folder
    const char *group_several;            // {1} the program, {2} how many folders, {3} the folders
    const char *other_content;            // {1} the line
    const char *verdict;                  // {1} the verdict
    const char *nothing_to_judge_one;     // {1} the folder
    const char *nothing_to_judge_several; // {1} the folders
    const char *identical;                // {1} the folders
    const char *nothing_to_explain;
    // The page: the picture's heading, its text for one program ({1} the program, {2} its
    // counts), and a link to a folder's row.
    const char *picture_title;
    const char *picture_label;
    const char *no_folders_counted;
    // While a class runs: {1} folders judged, {2} of all, {3} seconds so far, {4} what is judged.
    const char *progress;
    const char *progress_idle; // the same, with nothing being judged at the moment
};

extern const TeacherWords english_teacher;
extern const TeacherWords portuguese_teacher;

// The teacher's words in the language of `words`.
const TeacherWords &teacher_words(const Words &words);

} // namespace check
