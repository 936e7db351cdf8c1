// Judges the four programs in one folder: each one built or compiled from its source, then run
// in every way the table starts it, and given the worst of its cases' verdicts. A folder that
// holds none of them is listed instead, and each of the four is missing there.
#pragma once

#include "judge/lesson.h"
#include "result/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace check {

struct Settings {
    double seconds = 2;
    std::uint64_t memory_bytes = 256U << 20;
    bool strict = false;
    bool cache = true;                 // the compile cache, between runs
    std::vector<std::string> compiler; // the command and its first words
    std::vector<std::string> required; // the programs that count when they are not there
};

// A source larger is refused before it is copied: a sparse file may be gigabytes.
constexpr std::uintmax_t largest_source = std::uintmax_t{1} << 20;

// A built program's name on this system.
std::string program_file(const std::string &program);

// What the folder holds of the four, without running anything.
Found found_in(const std::string &folder, const char *program);

// Whether the folder holds a file that may have been meant for one of the four: Profile.cpp,
// perfil.cpp, "profile (1).cpp", main.cpp...
bool holds_near_name(const std::string &folder);

FolderResult judge_folder(const std::string &folder, const Settings &settings);

// The same in two steps, for a class judged program by program: what the folder holds, unjudged;
// then the program at `index` judged in its place, with the checker's own failure, when it had
// one, in `trouble`'s fault.
FolderResult unjudged_folder(const std::string &folder, const Settings &settings);
void judge_one(FolderResult &result, std::size_t index, const Settings &settings,
               FolderResult &trouble);
// Once a folder's programs are judged: a source named for no program is said for the first only.
void unnamed_once(FolderResult &result);

// Judges the folder's program at `index` again, for a watch, and puts it in its place. When the
// checker is stopped or fails, the old result stays, the folder's fault says why, and it
// returns false.
bool judge_again(FolderResult &result, std::size_t index, const Settings &settings);

// The checker's own failure in a run; Trouble::none when it had none.
CheckerFault fault_of(const Run &run);

} // namespace check
