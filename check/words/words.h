// Every word the checker says, in one table per language (words_en.cpp, words_pt.cpp), so that
// a translator finds them all. {1}, {2}... stand for what `fill` puts in.
#pragma once

#include "base/verdict.h"
#include "result/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace check {

// The commonest compiler errors, each with a sentence for a beginner.
enum class CompilerError {
    missing_semicolon,
    no_cstdio, // printf or puts without <cstdio>
    void_main,
    unknown_name,
    open_text, // a text in quotes left open
    open_brace,
    no_iomanip,  // std::setprecision or std::setw without <iomanip>
    no_iostream, // cout, cin or endl without <iostream>, or without std::
    conio,       // conio.h or getch, which only Windows has
    from_header, // a name that a header declares, without it
    decimal_comma,
    text_for_char, // "O" for 'O'
    less_or_equal, // =< for <=
    const_without_value,
    array_too_small, // a char array too small for its text and its \0
    main_without_type,
    format_mismatch, // a warning: a conversion of printf's that does not match its value
    uninitialised,   // a warning: a variable used before it has a value
    no_main,         // no main, or Main: the linker finds none
    curly_quotes,    // “Hello World”, from a word processor
    no_stdio,        // <stdio>, a header that does not exist
    single_quoted,   // 'Hello World' for a text
    count_,
};

// The C++ behind the lesson's classic slips, each one sentence (explain.cpp says which apply).
enum class LessonHint {
    six_decimals,
    label_touches_value,
    one_decimal,
    label_then_blank,
    no_last_line_end,
    no_line_end,
    no_exclamation,
    last_line_end,
    two_results_blank,
    computed_results,
    count_,
};

// A sentence for each value of `E`, an enum that ends in `count_`, in the enum's order: a table
// with one sentence too few or too many does not compile, and it is read by the value.
template <typename E> struct Table {
    static constexpr std::size_t size = static_cast<std::size_t>(E::count_);

    template <typename... Texts>
    constexpr Table(Texts... texts) // NOLINT(google-explicit-constructor): a table is a list
        : sentences{texts...}
    {
        static_assert(sizeof...(Texts) == size, "a sentence for each value, in its order");
    }

    constexpr const char *operator[](E value) const
    {
        return sentences[static_cast<std::size_t>(value)];
    }

    std::array<const char *, size> sentences;
};

struct Words {
    const char *language; // its code, as HTML's lang names it
    const char *usage;
    const char *help;

    Table<Verdict> verdicts;
    const char *not_there;

    // What a verdict's line adds.
    const char *place;
    const char *exited;
    const char *killed;
    const char *killed_named; // {2} what the signal means
    const char *crashed;
    const char *not_started;
    const char *still_running;
    const char *cpu_used;
    const char *memory_used;
    const char *too_much;
    const char *standard_output;
    const char *standard_error;
    const char *wrote_to_error;
    const char *calls_pause; // its text right, and a shell's word on system("pause")
    const char *lost_write_unreported;
    const char *not_computed; // logic's results, with --strict

    // The details of the case that failed.
    const char *started_as;
    const char *no_arguments;
    Table<Input> inputs;
    const char *output_full;
    const char *output_closed;
    const char *looping;
    const char *cpu_looping;
    const char *memory_hint;
    const char *waiting_or_looping;
    const char *waits_for_key;
    const char *reads_input;
    const char *reads_named; // {1} what in the source reads: scanf, cin >>, getchar...
    const char *runs_pause;
    const char *stopped;
    const char *status_zero;
    const char *changing;
    const char *error_stream;
    const char *text_on_error;
    const char *wrote_to_error_too;
    const char *crash_after_all; // its text was whole and right before it crashed
    const char *crash_before_any;
    const char *crash_midway;
    const char *crash_at; // {1} the line, {2} the source, {3} what happened, of `crashes`
    const char *crash_at_only;
    Table<Crash> crashes;

    // A difference: each slip in layout ({1} its line, {2} and {3} the words either side, {4}
    // the bytes too many and {5} how many), then what differs in content.
    Table<Slip> slips;
    const char *bytes_after_one;
    const char *cr_lf_lines; // {1} the lines, each ended with CR LF
    const char *layout_too;
    const char *differs_here; // {1} the line, {2} the column, where nothing names the difference
    // Past the slips said: {1} how many more, {2} their lines, {3} on_line or on_lines.
    const char *more_slips_one;
    const char *more_slips;
    const char *on_line;
    const char *on_lines;
    Table<Unseen> unseen; // {1} its places, each an output_place
    const char *output_place;
    const char *output_place_again; // the places after the first
    const char *more_places;
    const char *more_place;
    Table<Hint> hints;       // {1} the line, {2} the byte too many, {3} it as a Latin-1 letter, {4}
                             // the word before it
    const char *extra_comma; // extra_after_word's, for a comma: {4} the word before it
    const char *expected_line;
    const char *found_line;
    const char *legend; // the marks it explains, parted by commas, in parentheses
    const char *legend_blank;
    const char *legend_line_end; // {1} the line ends used
    const char *legend_tab;
    const char *legend_cr; // a lone CR
    const char *legend_byte;
    const char *legend_backslash; // a backslash of the text's own, shown doubled
    const char *expected_whole;
    const char *found_whole;
    const char *nothing;
    const char *more_lines;
    const char *more_line;
    const char *more_bytes;
    const char *more_byte;
    const char *same_in_some;
    const char *only_this_way;
    const char *note_unreported_class; // in a class's details, for the teacher
    const char *and_last;              // before the last of several names

    // The files: sources that do not compile, and names that are not quite the program's.
    const char *compiler_said;
    const char *compiler_warned;
    const char *compiler_noted; // of a program accepted
    const char *source_place;   // {1} the source, {2} its line, {3} the sentence
    const char *compiler_memory;
    const char *compiler_time;
    Table<CompilerError> compiler_errors;
    const char *from_header_named;     // {1} a name, {2} the header that declares it
    const char *unknown_named;         // {1} the name not known
    const char *unknown_suggested;     // {1} the name not known, {2} the compiler's guess
    const char *uninitialised_named;   // {1} the variable
    const char *uninitialised_example; // {1} the variable, {2} its declaration with a value
    const char *compiler_first;        // {1} the compiler's first error, where no hint says it
    const char *source_empty;          // {1} the source
    const char *link_refused;
    Table<NearKind> near_names; // {1} the file there, {2} the name it should have
    const char *near_also;      // {1} another such file, {2} its name, {3} the program
    Table<LessonHint> lesson_hints;
    Table<LineEndBy> no_line_end_by; // greeting's no_line_end, by what writes its line end
    const char *six_decimals_printf; // six_decimals, for a source that writes with printf
    const char *six_decimals_cout;   // and with cout

    // A class: its table, its sums and its reports.
    const char *folder;
    const char *score;
    const char *nothing_handed_in;
    const char *no_named_file;
    const char *unreadable;
    const char *built_only;
    const char *class_summary;
    const char *class_summary_one;  // a class of one folder
    const char *class_summary_none; // when no folder has all its programs accepted
    const char *program_summary;
    const char *program_summary_one;
    const char *program_absent; // a program that no folder holds
    const char *accepted_column;
    const char *out_of_column;
    const char *note_column;
    const char *page_title;
    const char *page_codes;
    const char *page_details;

    // A teacher's class: how each hand-in was taken in, its grade, and what a teacher should
    // know of it.
    const char *skipped_file;
    const char *no_folders;
    const char *taken_inner;
    const char *taken_archive;
    const char *archive_none;
    const char *archive_none_one; // of one file
    Table<Refusal> refusals;      // why a zip was not opened ({1}, {2} its file); "" for none
    const char *identical;
    // What a teacher should know of a program's runs: in the folder's details ({1} the
    // program), beside its score, and the table's legend for its mark ({1} the mark), which
    // sends to the details where they follow.
    Table<Notice> notices; // {2}: the bounds the sandbox stopped it for, of those below
    const char *stopped_memory;
    const char *stopped_cpu;
    const char *stopped_both;
    Table<Notice> notice_notes;
    Table<Notice> notice_legends;
    const char *see_details;
    const char *grade;
    const char *points_column;
    const char *max_points_column;

    // A watch.
    const char *watch_progress;
    const char *watch_all;
    const char *watch_alone;
    const char *watch_checking; // while a round runs: the program judged
    const char *watch_cut;      // the details' lines that the terminal has no room for
    const char *watch_cut_one;
    const char *plain_cut; // the same, for a folder checked once, which a pipe shows whole
    const char *plain_cut_one;
    const char *watch_stopped; // stopped while a program was judged, which then did not pass

    // The checker's own errors.
    const char *unknown_option;
    const char *needs_value;
    const char *bad_value;
    const char *no_folder;
    const char *none_of_the_four;
    const char *none_but_folders; // a class's folder, given as one learner's
    const char *no_compiler;
    const char *compiler_ended; // the source, and the signal
    const char *cannot_write;
    const char *write_error;
    const char *cannot_make;
    Table<Fault> faults;       // what it could not make, for cannot_make; "" for none
    const char *cannot_remove; // a temporary folder, with the system's reason or not_empty
    const char *not_empty;
    const char *interrupted;

    // The system's reasons, signals and (on Windows) exceptions, by their number; null for one
    // left to the system.
    const char *(*reason)(int error);
    const char *(*signal)(int signal);
    const char *(*exception)(std::uint32_t code);

    // The sandbox: the layers this system lacks ({1}) and what that leaves open ({2}, of
    // `sandbox_open`), in one line, or that the other layers hold it all; strict's refusal; what
    // --version says.
    const char *sandbox_missing;
    Table<Guard> sandbox_open;
    const char *sandbox_signals_other_user; // the signals a root checker's programs may send
    const char *sandbox_held;
    const char *sandbox_strict;
    const char *sandbox_layers; // {1} the layers it gives, or `sandbox_none`
    const char *sandbox_none;
    const char *sandbox_other_user; // a root checker's programs' user, among the layers
    const char *source_too_large;   // {1} the source, {2} its size in bytes
    const char *source_unreadable;  // {1} the source, {2} the system's reason
    const char *not_judged;         // {1} the programs, {2} the checker's failure
    const char *not_judged_program; // the summary of one of them
};

extern const Words english;
extern const Words portuguese;

// Portuguese where the locale says so (LC_ALL, then LC_MESSAGES, then LANG, the first one set),
// or where none is set and the user's language is Portuguese (Windows); English anywhere else.
const Words &words_for_locale();

// The system's reason for an error, and a signal's name, in these words.
std::string reason(const Words &words, int error);
std::string signal_name(const Words &words, int signal);
std::string exception_name(const Words &words, std::uint32_t code); // empty for one not named

// The pattern with {1}, {2}... replaced by the values, in that order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace check
