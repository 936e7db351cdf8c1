// Judges the four programs in one folder: each one built or compiled from its source, then run
// in every way the table starts it, and given the worst of its cases' verdicts.
#pragma once

#include "judge.h"
#include "words.h"

#include <string>
#include <vector>

namespace check {

struct Settings {
    double seconds = 2;
    bool strict = false;
    std::vector<std::string> compiler; // the command, $CXX split at its blanks
};

enum class Found { nothing, built, source };

// What one program got, already in words.
struct Outcome {
    const char *program;
    Found found = Found::nothing;
    Verdict verdict = Verdict::accepted;
    std::string summary; // the verdict's line
    std::string details; // the case that failed, when one did
    bool unreported_loss = false;
};

struct FolderResult {
    std::string folder;
    std::vector<Outcome> outcomes;
    int compiler_error = 0; // the reason the compiler could not be started, if it could not
};

// What the folder holds of the four, without running anything.
Found find(const std::string &folder, const char *program);

FolderResult judge_folder(const std::string &folder, const Settings &settings, const Words &words);

} // namespace check
