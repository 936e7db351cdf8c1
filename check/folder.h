// Judges the four programs in one folder: each one built or compiled from its source, then run
// in every way the table starts it, and given the worst of its cases' verdicts.
#pragma once

#include "judge.h"
#include "table.h"
#include "words.h"

#include <string>
#include <vector>

namespace check {

struct Settings {
    double seconds = 2;
    unsigned long memory_bytes = 256UL << 20;
    bool strict = false;
    std::vector<std::string> compiler; // the command and its first words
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
    std::string fault;        // the checker's own failure, in words, when it had one
    bool interrupted = false; // the checker was stopped before it was done
};

// What the folder holds of the four, without running anything.
Found find(const std::string &folder, const char *program);

FolderResult judge_folder(const std::string &folder, const Settings &settings, const Words &words);

// The checker's own failure in a run, in words; empty when it had none.
std::string fault_of(const Run &run, const Words &words);
std::string cannot_make(const Words &words, Fault fault, const std::string &place, int error);

} // namespace check
