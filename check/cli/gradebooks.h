// The reports for gradebooks that a run writes beside the screen: each asked for by its option,
// each written from the same judged result.
#pragma once

#include "report/context.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

struct Gradebooks {
    std::string json;         // --json=FILE
    std::string gradescope;   // --gradescope=FILE
    bool classroom = false;   // --classroom: to $GITHUB_OUTPUT and $GITHUB_STEP_SUMMARY
    bool vpl = false;         // --vpl: on standard output, in place of the screen
    std::string worksheet;    // --moodle-worksheet=FILE: read, and written back graded
    std::string feedback;     // --feedback=FILE.zip
    bool absent_zero = false; // --grade-absent: a worksheet's row with no folder gets 0
    bool any_for_one() const { return classroom || vpl || !gradescope.empty(); }
    std::vector<std::string> files() const; // that it writes: never taken for a class's folders
};

// Writes each one asked for, and adds to `notes` what the screen should say of them; the first
// that cannot be written stops it, with what to say.
std::string write_gradebooks(const Gradebooks &asked, const std::vector<FolderResult> &results,
                             const Words &words, const Context &context, std::string &notes);

} // namespace check
