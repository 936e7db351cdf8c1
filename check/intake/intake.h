// What a class is made of, before anything is judged: the folders given, as the platforms lay
// them out. A file among them is skipped, and a report of the checker's own never taken for a
// folder; Moodle's download, as folders or flat, gives a hand-in per student, with the name to
// show and the id for the gradebook, and the student's online text beside it; GitHub
// Classroom's clones are shown by their usernames; a class's folder gives a hand-in per folder
// in it; a folder that holds only one folder is judged by that one, and a zip handed in by the
// programs' sources taken out of it. A link is never followed, and whatever is not taken is
// named with why.
#pragma once

#include "result/result.h"
#include "system/platform.h"

#include <memory>
#include <string>
#include <vector>

namespace check {

struct HandIn {
    std::string given;  // as the reports name it
    std::string folder; // what is judged: the folder given, one inside it, or files taken out
    std::string participant_id;
    std::string display_name;
    std::string online_text; // what the student typed into Moodle's online text, for the teacher
    Taken taken;
};

// Why something given, or found in a class's folder, is not judged.
enum class Untaken {
    file,       // a file, not a folder
    link,       // a symbolic link, which could point at anything of the teacher's
    not_moodle, // in a Moodle download, a folder not named as Moodle names a hand-in
    twice,      // "_assignsubmission_" twice in its name
    plugin,     // the folder of a submission plugin that holds no programs
    count_,
};

struct Skipped {
    std::string path;
    Untaken why = Untaken::file;
    std::string plugin; // for Untaken::plugin
};

struct Intake {
    std::vector<HandIn> hand_ins;
    std::vector<Skipped> skipped; // not judged, each to be named
    bool spread = false;          // a folder given held a class: a row per student in it
    // Where the files taken out of zips and flat folders are, removed at the end.
    std::vector<std::unique_ptr<TempFolder>> temporaries;
};

// `reports` are the files this run writes; `as_class` skips a file given, which a single
// folder's run reports as an error instead.
Intake take_in(const std::vector<std::string> &given, const std::vector<std::string> &reports,
               bool as_class);

// The hand-in's names and how it was taken in, on the result judged from its folder.
void name_result(const HandIn &hand_in, FolderResult &result);
// Every name name_result and mark_identical give a row, taken from a row named already: the
// table drawn as it is judged shows each row as the table printed whole does.
void name_like(const FolderResult &named, FolderResult &result);

// Marks each folder whose sources are, byte for byte, another's; `hand_ins` in the results'
// order, their folders still there.
void mark_identical(std::vector<FolderResult> &results, const std::vector<HandIn> &hand_ins);

} // namespace check
