// What a check found, as facts and no words: the screen and every report are written from it.
#pragma once

#include "base/verdict.h"
#include "result/taken.h"
#include "run/run.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace check {

enum class Found { nothing, built, source };

// Why a file that may have been meant for a program is not it: its name is in other letters'
// case, it has another ending, it is translated, a copy named it, or it is named for none.
enum class NearKind {
    other_case,   // Profile.cpp
    other_ending, // profile.c, profile.cpp.txt
    translated,   // perfil.cpp
    copied,       // "profile (1).cpp", as a download or a copy names it
    unnamed,      // main.cpp, named for no program
    count_,
};

// What a crash was, as the compiler's checks saw it in the program built again with them.
enum class Crash {
    none,
    null_write,
    null_read,
    division_by_zero,
    past_array_end,
    bad_access,
    overflow,
    stack_overflow,
    count_,
};

// A case as it ran: how it was started, what it had to write, and how it was judged.
// What in the source writes the text's last line end, as its last output: read from the source,
// unknown for a built program.
enum class LineEndBy { unknown, printf, cout, endl, puts, count_ };

struct CaseRun {
    const char *program = "";
    std::vector<std::string> args;
    Input input = Input::null;
    Output output = Output::pipe;
    std::string expected;
    double seconds = 0; // the time limit
    Judgement judgement;
    Run run;
    LineEndBy line_end_by = LineEndBy::unknown;
};

// The checker's own failure, as what it was doing when it failed; never the program's.
enum class Trouble {
    none,
    interrupted,  // the checker was stopped before it was done
    cannot_make,  // `made` in `place`, with the errno `error`
    cannot_write, // the file `place`
    no_compiler,  // the compiler `place` could not be started
    // The compiler was ended from outside, by the signal `error`, compiling the source `place`.
    compiler_ended,
};

struct CheckerFault {
    Trouble trouble = Trouble::none;
    Fault made = Fault::none;
    int error = 0;
    std::string place;
    // It came of one folder's build (its source copied, compiled, its program placed), and
    // leaves the rest of the class to be judged; any other stops the class.
    bool folders_own = false;
};

// Another file that may have been meant for a program not there, beside its first.
struct NearFile {
    std::string name;
    std::string target;
    NearKind kind = NearKind::other_case;
};

struct ProgramResult {
    const char *program = "";
    Found found = Found::nothing;
    bool required = false;
    Verdict verdict = Verdict::accepted;
    CaseRun worst;              // the first case with the worst verdict, when it ran
    int same = 0;               // how many start cases got its verdict
    int starts = 0;             // of how many start cases; 0 when not all were tried
    bool changing = false;      // its output changed between two runs started the same way
    bool waits_for_key = false; // it ended with nothing to read, but waited for a key
    bool reads_input = false;   // it waited for input, and with none wrote a wrong text
    std::string read_call;      // what in its source reads before its output ("scanf")
    bool unreported_loss = false;
    // For one not there: a file that may have been meant for it, the name it should have, and
    // why it is not that.
    std::string near_name;
    std::string near_target;
    NearKind near_kind = NearKind::other_case;
    // The other such files, each said too.
    std::vector<NearFile> other_near;
    std::string refused_link;        // a linked file, not followed
    std::uintmax_t refused_size = 0; // a source too large to compile, in bytes
    bool empty_source = false;       // a source of no bytes, not compiled
    int unreadable = 0;              // the errno of a source that could not be read
    // For a compilation error: what ran (the compiler and its options), and what it said.
    std::vector<std::string> compiler_command;
    std::string compiler_text;
    std::string compiler_warnings;    // for a source that compiled
    std::uint64_t compiler_bound = 0; // its memory bound, when it reached that or its CPU's
    int compiler_seconds = 0;         // its bound on the clock, when it reached that
    double seconds = 0;               // on the clock, its compile included
    // What its runs did that a teacher should know, whatever its verdict (see Notice).
    bool left_processes = false; // a run left processes behind, which the checker ended
    bool refused_write = false;  // a run tried to write outside its folder, and was refused
    // A run was ended by the sandbox's bounds on its processes together: on their memory, on
    // their CPU time.
    bool stopped_for_memory = false;
    bool stopped_for_cpu = false;
    // logic's source writes its results without computing them from a and b and the
    // operators; with --strict, that is a wrong answer.
    bool fixed_results = false;
    // For a crash: the line of its source where it crashed, and what happened there; 0 when
    // the program could not be built again and run with the compiler's checks, or they named
    // none.
    std::size_t crash_line = 0;
    Crash crash = Crash::none;
    // The checker's own failure on it, which leaves it unjudged: it neither counts nor passes,
    // and is judged again on the next run.
    CheckerFault fault;
};

// What a teacher should know of a program's runs beyond its verdict, each with a mark in the
// table and a line in the details.
// (And one of its source: logic's, which writes its results without computing them.)
enum class Notice { left_processes, refused_write, stopped_by_sandbox, fixed_results, count_ };

struct FolderResult {
    std::string folder;
    // For the gradebook: the platform's id of the student (Moodle's participant id), and the
    // name to show in place of the folder's, when the folder's name holds them.
    std::string participant_id;
    std::string display_name;
    std::string identical_to; // the shown name of another folder with the same sources
    std::string online_text;  // what the student typed beside the hand-in (Moodle's online text)
    std::size_t identical_set = 0; // the same for each folder of those: 1 + the first's index
    Taken taken;
    std::vector<ProgramResult> programs;
    // When none of the four is there: the files that are (the first few), or why it could not
    // be read.
    std::vector<std::string> files;
    bool more_files = false;
    int listing_error = 0;
    CheckerFault fault; // the checker's own failure, when it had one
};

bool counts(const ProgramResult &result); // judged, or required
bool passes(const ProgramResult &result); // there, and accepted
bool holds_none(const FolderResult &result);
bool built_only(const FolderResult &result); // programs, and not one source
int accepted(const FolderResult &result);
int out_of(const FolderResult &result);
bool all_accepted(const FolderResult &result);   // one counts, and all that count pass
bool checker_failed(const FolderResult &result); // it holds the checker's own failure
// The name the reports show: the student's, where the platform gave one, else the folder's.
const std::string &shown_name(const FolderResult &result);
bool noticed(const ProgramResult &program, Notice notice);
bool noticed(const FolderResult &result, Notice notice); // of one of its programs

} // namespace check
