// A program's verdict and its details, in a language's words, as the screen and every report
// say them; and the checker's own failure.
#include "report/report.h"

#include "base/text.h"
#include "judge/judge.h"
#include "report/explain.h"
#include "words/intake_words.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <vector>

namespace check {
namespace {

// An argument as a shell would need it typed.
std::string quoted(const std::string &arg)
{
    bool plain = !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                       "0123456789-_./=:") == std::string::npos;
    if (plain) {
        return arg;
    }
    std::string text = "'";
    for (char c : arg) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

std::string hexadecimal(int code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

std::string seconds_text(double seconds)
{
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// How a run that did not exit well ended: its status, its signal or its exception.
std::string ending(const Words &words, const Judgement &judgement, const Run &run)
{
    if (run.end == End::signalled || run.end == End::crashed) {
        std::string name = run.end == End::signalled
                               ? signal_name(words, run.code)
                               : exception_name(words, static_cast<std::uint32_t>(run.code));
        if (run.end == End::signalled) {
            return fill(name.empty() ? words.killed : words.killed_named,
                        {std::to_string(run.code), name});
        }
        return fill(words.crashed, {hexadecimal(run.code)}) +
               (name.empty() ? "" : " (" + name + ")");
    }
    if (run.end == End::not_started) {
        return fill(words.not_started, {reason(words, run.code)});
    }
    if (judgement.unreported_loss) {
        return words.lost_write_unreported;
    }
    return fill(words.exited, {std::to_string(run.code)});
}

// The details, with the marks their texts used: counted for the caller, or said in a legend.
std::string with_marks(const Words &words, const std::string &text, const Marks &marks,
                       const Style &style)
{
    if (style.marks != nullptr) {
        *style.marks |= marks;
    }
    std::string said = style.legend ? legend(words, marks) : "";
    return said.empty() ? text : text + "  " + said + "\n";
}

// Sentences, each indented on a line of its own; none for an empty one.
std::string said_lines(const std::vector<std::string> &sentences)
{
    std::string text;
    for (const std::string &sentence : sentences) {
        text += sentence.empty() ? "" : "  " + sentence + "\n";
    }
    return text;
}

std::string mebibytes(std::uint64_t bytes)
{
    return std::to_string((bytes + (std::uint64_t{1} << 20) - 1) >> 20);
}

// Whether what it wrote to standard error is a shell's word on system("pause"): the text is not
// what is wrong, and the pause is.
bool pauses(const CaseRun &how)
{
    return how.run.err.find("pause") != std::string::npos;
}

} // namespace

std::string summary(const Words &words, const CaseRun &how)
{
    const Judgement &judgement = how.judgement;
    std::string text = words.verdicts[judgement.verdict];
    std::string added;
    switch (judgement.verdict) {
    case Verdict::accepted:
    case Verdict::compilation_error:
    case Verdict::missing:
    case Verdict::count_:
        return text;
    case Verdict::presentation_error:
    case Verdict::wrong_answer:
        added = judgement.difference.kind != Kind::same
                    ? fill(words.place, {std::to_string(judgement.difference.line),
                                         std::to_string(judgement.difference.column)})
                : pauses(how) ? words.calls_pause
                              : words.wrote_to_error;
        break;
    case Verdict::output_limit:
        added =
            fill(words.too_much, {std::to_string(Limits().output_bytes),
                                  how.run.out.size() > how.run.err.size() ? words.standard_output
                                                                          : words.standard_error});
        break;
    case Verdict::time_limit:
        added =
            how.run.end == End::cpu_limit
                ? fill(words.cpu_used, {seconds_text(std::round(how.run.cpu_seconds * 10) / 10)})
                : fill(words.still_running, {seconds_text(how.seconds)});
        break;
    case Verdict::memory_limit:
        added = fill(words.memory_used, {mebibytes(how.run.memory_limit)});
        break;
    case Verdict::runtime_error:
        added = ending(words, judgement, how.run);
        break;
    }
    return text + ": " + added;
}

namespace {

// Whether the case was started as the lesson starts its programs, with nothing that a learner
// would need told: no arguments, nothing to read, its output a pipe.
bool plain_start(const CaseRun &how)
{
    return how.args.empty() && how.input == Input::null && how.output == Output::pipe;
}

// How the case was started: its command line, its input, and its output unless a pipe.
std::string how_started(const Words &words, const CaseRun &how)
{
    std::string command = how.program;
    for (const std::string &arg : how.args) {
        command += " " + quoted(arg);
    }
    if (how.args.empty()) {
        command += std::string(" ") + words.no_arguments;
    }
    std::string text = "  " + fill(words.started_as, {command, words.inputs[how.input]}) + "\n";
    if (how.output == Output::full || how.output == Output::closed) {
        text += std::string("  ") +
                (how.output == Output::full ? words.output_full : words.output_closed) + "\n";
    }
    return text;
}

// Whether what it wrote to standard error is its text, or the most of it.
bool text_on_error(const CaseRun &how)
{
    return !how.run.err.empty() &&
           (how.run.out.empty() || compare(how.expected, how.run.err).kind != Kind::content);
}

// What differs, said first: where the output goes, the characters that show as nothing, what
// differs in content, the lesson's hints, and the slips in layout.
std::vector<std::string> difference_sentences(const Words &words, const CaseRun &how, bool pause)
{
    const Difference &difference = how.judgement.difference;
    std::vector<std::string> said;
    bool on_error = text_on_error(how);
    if (!how.run.err.empty() && !pause) {
        said.emplace_back(on_error ? words.text_on_error : words.wrote_to_error_too);
    }
    if (difference.kind == Kind::same) {
        return said;
    }
    std::vector<std::string> unseen = unseen_sentences(words, difference);
    said.insert(said.end(), unseen.begin(), unseen.end());
    bool hint_said = !unseen.empty() && (difference.hint == Hint::no_break_space ||
                                         difference.hint == Hint::one_byte_too_many);
    if (!hint_said && !(on_error && difference.hint == Hint::stops_early)) {
        said.push_back(content_sentence(words, difference));
    }
    std::vector<std::string> hints = lesson_hints(words, how);
    said.insert(said.end(), hints.begin(), hints.end());
    // What differs in content, where nothing names it, is at least placed before its slips.
    bool none_said = std::all_of(said.begin(), said.end(),
                                 [](const std::string &sentence) { return sentence.empty(); });
    if (none_said && difference.kind == Kind::content) {
        said.push_back(fill(words.differs_here,
                            {std::to_string(difference.line), std::to_string(difference.column)}));
    }
    std::vector<std::string> slips = slip_sentences(words, difference, slips_hinted(how));
    said.insert(said.end(), slips.begin(), slips.end());
    return said;
}

// The evidence of a text that differs: the line where it does in each text, and the expected
// text whole.
std::string difference_lines(const Words &words, const CaseRun &how, const Style &marked)
{
    const Difference &difference = how.judgement.difference;
    std::string text;
    for (auto [label, side, start] :
         {std::tuple{words.expected_line, std::string_view(how.expected),
                     difference.expected_start},
          std::tuple{words.found_line, std::string_view(how.run.out), difference.found_start}}) {
        std::string_view line = line_from(side, start);
        text += std::string("  ") + label +
                (line.empty() ? std::string(words.nothing) : shown_line(words, line, marked)) +
                "\n";
    }
    return text + "  " + words.expected_whole + "\n" + shown_lines(words, how.expected, 20, marked);
}

// A crashed program's output: whether it was whole and right before the crash.
std::vector<std::string> crash_sentences(const Words &words, const CaseRun &how)
{
    if (how.run.end != End::signalled && how.run.end != End::crashed) {
        return {};
    }
    Kind kind = compare(how.expected, how.run.out).kind;
    return {kind == Kind::same    ? words.crash_after_all
            : how.run.out.empty() ? words.crash_before_any
                                  : words.crash_midway};
}

// What the checker says first under the verdict: what to change; `shows_found` when the text
// found should follow as evidence.
std::vector<std::string> verdict_sentences(const Words &words, const CaseRun &how, bool pause,
                                           bool &shows_found)
{
    const Judgement &judgement = how.judgement;
    switch (judgement.verdict) {
    case Verdict::time_limit:
        return {how.run.end == End::cpu_limit ? words.cpu_looping
                : how.input == Input::null    ? words.looping
                                              : words.waiting_or_looping};
    case Verdict::memory_limit:
        return {fill(words.memory_hint,
                     {mebibytes(how.run.memory_limit), ending(words, judgement, how.run)})};
    case Verdict::output_limit:
        shows_found = true;
        return {words.stopped};
    case Verdict::runtime_error:
        shows_found = how.run.end == End::signalled || how.run.end == End::crashed;
        if (how.run.end == End::exited && !judgement.unreported_loss) {
            return {words.status_zero};
        }
        return crash_sentences(words, how);
    case Verdict::presentation_error:
    case Verdict::wrong_answer:
        shows_found = judgement.difference.kind != Kind::same;
        return difference_sentences(words, how, pause);
    case Verdict::accepted:
    case Verdict::compilation_error:
    case Verdict::missing:
    case Verdict::count_:
        break;
    }
    return {};
}

// The case: its verdict's line, the sentences that say what to change (`first` before the
// rest), and then the evidence: how it was started, when that matters, and its texts.
std::string case_details(const Words &words, const CaseRun &how, const Style &style,
                         const std::vector<std::string> &first, bool started,
                         const std::string &warned = "")
{
    std::string text = std::string(how.program) + ": " + summary(words, how) + "\n";
    Marks marks;
    Style marked = style;
    marked.marks = &marks;
    bool pause = pauses(how);
    bool shows_found = false;
    text += said_lines(first);
    text += said_lines(verdict_sentences(words, how, pause, shows_found));
    if (started || !plain_start(how)) {
        text += how_started(words, how);
    }
    text += warned;
    if (shows_found && how.judgement.difference.kind != Kind::same) {
        text += difference_lines(words, how, marked);
    }
    if (shows_found) {
        text += std::string("  ") + words.found_whole + "\n" +
                shown_lines(words, how.run.out, 20, marked);
    }
    if (!how.run.err.empty()) {
        text += std::string("  ") + words.error_stream + "\n" +
                shown_lines(words, how.run.err, 20, marked);
    }
    return with_marks(words, text, marks, style);
}

} // namespace

std::string details(const Words &words, const CaseRun &how, const Style &style)
{
    return case_details(words, how, style, {}, false);
}

std::string fault_text(const Words &words, const CheckerFault &fault)
{
    std::string why = reason(words, fault.error);
    switch (fault.trouble) {
    case Trouble::none:
        return "";
    case Trouble::interrupted:
        return words.interrupted;
    case Trouble::cannot_make:
        return fill(words.cannot_make, {fill(words.faults[fault.made], {fault.place}), why});
    case Trouble::cannot_write:
        return fill(words.cannot_write, {fault.place, why});
    case Trouble::no_compiler:
        return fill(words.no_compiler, {fault.place, why});
    case Trouble::compiler_ended:
        return fill(words.compiler_ended,
                    {printable(fault.place), signal_name(words, fault.error)});
    }
    return "";
}

std::string class_sum(const Words &words, const std::vector<FolderResult> &results)
{
    auto whole = std::count_if(results.begin(), results.end(),
                               [](const FolderResult &result) { return all_accepted(result); });
    return fill(whole == 0            ? words.class_summary_none
                : results.size() == 1 ? words.class_summary_one
                                      : words.class_summary,
                {std::to_string(whole), std::to_string(results.size())});
}

std::string program_sum(const Words &words, const std::vector<FolderResult> &results,
                        std::size_t index)
{
    auto passed = std::count_if(results.begin(), results.end(),
                                [&](const FolderResult &r) { return passes(r.programs[index]); });
    bool handed_in = std::any_of(results.begin(), results.end(), [&](const FolderResult &r) {
        return r.programs[index].found != Found::nothing;
    });
    return handed_in ? fill(results.size() == 1 ? words.program_summary_one : words.program_summary,
                            {std::to_string(passed), std::to_string(results.size())})
                     : words.program_absent;
}

namespace {

// The programs the checker failed on, and why: the first of its failures, as it says it.
std::string not_judged(const Words &words, const FolderResult &result)
{
    std::string names;
    const CheckerFault *first = nullptr;
    for (const ProgramResult &program : result.programs) {
        if (program.fault.trouble != Trouble::none) {
            names += (names.empty() ? "" : ", ") + std::string(program.program);
            first = first != nullptr ? first : &program.fault;
        }
    }
    if (first == nullptr) {
        return "";
    }
    std::string why = fault_text(words, *first);
    constexpr std::string_view own = "first-steps-check: ";
    why = why.compare(0, own.size(), own) == 0 ? why.substr(own.size()) : why;
    while (!why.empty() && why.back() == '\n') {
        why.pop_back();
    }
    return fill(words.not_judged, {names, printable(why)});
}

// Why the folder holds nothing to judge, or that it holds no source.
std::string what_it_holds(const Words &words, const FolderResult &result)
{
    const Taken &taken = result.taken;
    if (taken.refused != Refusal::none) {
        return fill(words.refusals[taken.refused],
                    {printable(taken.archive), printable(taken.refused_entry)});
    }
    if (holds_none(result) && !taken.archive.empty()) {
        return fill(taken.archive_files == 1 ? words.archive_none_one : words.archive_none,
                    {printable(taken.archive), std::to_string(taken.archive_files)});
    }
    if (holds_none(result) && result.listing_error != 0) {
        return fill(words.unreadable, {reason(words, result.listing_error)});
    }
    if (holds_none(result) && result.files.empty()) {
        return words.nothing_handed_in;
    }
    if (holds_none(result)) {
        std::string files;
        for (const std::string &file : result.files) {
            files += (files.empty() ? "" : ", ") + printable(file);
        }
        return fill(words.no_named_file, {files + (result.more_files ? ", ..." : "")});
    }
    return built_only(result) ? words.built_only : "";
}

} // namespace

std::string remark(const Words &words, const FolderResult &result, bool for_learner)
{
    const Taken &taken = result.taken;
    std::vector<std::string> said = {not_judged(words, result), what_it_holds(words, result)};
    if (!taken.inner.empty()) {
        said.push_back(fill(words.taken_inner, {printable(taken.inner)}));
    }
    if (!taken.archive.empty() && taken.refused == Refusal::none && !holds_none(result)) {
        said.push_back(fill(words.taken_archive, {printable(taken.archive)}));
    }
    if (!result.identical_to.empty() && !for_learner) {
        said.push_back(fill(words.identical, {printable(result.identical_to)}));
    }
    if (!result.online_text.empty() && !for_learner) {
        said.push_back(fill(intake_words(words).online_text, {printable(result.online_text)}));
    }
    for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
        if (noticed(result, static_cast<Notice>(i))) {
            said.emplace_back(words.notice_notes[static_cast<Notice>(i)]);
        }
    }
    std::string text;
    for (const std::string &part : said) {
        text += part.empty() ? "" : (text.empty() ? "" : "; ") + part;
    }
    return text;
}

std::string summary(const Words &words, const ProgramResult &program)
{
    if (program.fault.trouble != Trouble::none) {
        return words.not_judged_program;
    }
    if (program.found == Found::nothing) {
        return program.required ? words.verdicts[Verdict::missing] : words.not_there;
    }
    if (!program.refused_link.empty() || program.verdict == Verdict::compilation_error) {
        return words.verdicts[program.verdict];
    }
    if (program.fixed_results && program.worst.judgement.verdict != program.verdict) {
        return words.verdicts[program.verdict] + std::string(": ") + words.not_computed;
    }
    return summary(words, program.worst);
}

namespace {

// What to change in the source, where the compiler says where; then what the compiler said of
// its first error, with its notes.
std::string compiler_said(const Words &words, const ProgramResult &program, const Style &style)
{
    std::string command;
    for (const std::string &word : program.compiler_command) {
        command += (command.empty() ? "" : " ") + word;
    }
    std::string text;
    std::string sentence = compiler_first_sentence(words, program.compiler_text);
    std::string source = program.program + std::string(".cpp");
    std::size_t line = error_line(program.compiler_text, source);
    if (!sentence.empty()) {
        text += "  " +
                (line == 0 ? sentence
                           : fill(words.source_place, {source, std::to_string(line), sentence})) +
                "\n";
    }
    text += "  " + fill(words.compiler_said, {command}) + "\n";
    if (program.compiler_bound != 0) {
        text += "  " + fill(words.compiler_memory, {mebibytes(program.compiler_bound)}) + "\n";
    }
    if (program.compiler_seconds != 0) {
        text += "  " + fill(words.compiler_time, {std::to_string(program.compiler_seconds)}) + "\n";
    }
    return text + shown_lines(words, first_error(program.compiler_text), 12, style, true);
}

// Where a crashed program crashed, as the compiler's checks found it; empty when they did not.
std::string crash_sentence(const Words &words, const ProgramResult &program)
{
    if (program.crash_line == 0) {
        return "";
    }
    std::string line = std::to_string(program.crash_line);
    std::string source = program.program + std::string(".cpp");
    return program.crash == Crash::none
               ? fill(words.crash_at_only, {line, source})
               : fill(words.crash_at, {line, source, words.crashes[program.crash]});
}

// Why a program that ran unlike the lesson's is not accepted, said in the lesson's terms.
std::vector<std::string> habits(const Words &words, const ProgramResult &program)
{
    std::vector<std::string> said;
    if (program.waits_for_key) {
        said.emplace_back(words.waits_for_key);
    }
    if (program.reads_input) {
        said.push_back(program.read_call.empty() ? words.reads_input
                                                 : fill(words.reads_named, {program.read_call}));
    }
    if (pauses(program.worst)) {
        said.emplace_back(words.runs_pause);
    }
    if (program.changing) {
        said.emplace_back(words.changing);
    }
    return said;
}

// The compiler's warnings of a program that was accepted: notes, never a failure.
std::string warning_notes(const Words &words, const ProgramResult &program, const Style &style)
{
    std::string sentence = warning_sentence(words, program.compiler_warnings);
    return std::string(program.program) + ": " + summary(words, program) + "\n" +
           (sentence.empty() ? "" : "  " + sentence + "\n") + "  " + words.compiler_noted + "\n" +
           shown_lines(words, program.compiler_warnings, 6, style, true);
}

// Why the source was not compiled: it cannot be read, or is too large, or empty.
std::string source_refused(const Words &words, const ProgramResult &program)
{
    std::string source = program.program + std::string(".cpp");
    if (program.unreadable != 0) {
        return fill(words.source_unreadable, {source, reason(words, program.unreadable)});
    }
    if (program.refused_size != 0) {
        return fill(words.source_too_large, {source, std::to_string(program.refused_size)});
    }
    return program.empty_source ? fill(words.source_empty, {source}) : "";
}

} // namespace

std::string notice_text(const Words &words, const ProgramResult &program, Notice notice)
{
    if (!noticed(program, notice)) {
        return "";
    }
    const char *bounds = !program.stopped_for_cpu      ? words.stopped_memory
                         : !program.stopped_for_memory ? words.stopped_cpu
                                                       : words.stopped_both;
    return fill(words.notices[notice], {program.program, bounds});
}

std::string details(const Words &words, const ProgramResult &program, const Style &style)
{
    std::string text = std::string(program.program) + ": " + summary(words, program) + "\n";
    if (program.found == Found::nothing && !program.near_name.empty()) {
        text += "  " +
                fill(words.near_names[program.near_kind],
                     {printable(program.near_name), printable(program.near_target)}) +
                "\n";
        for (const NearFile &file : program.other_near) {
            text += "  " +
                    fill(words.near_also,
                         {printable(file.name), printable(file.target), program.program}) +
                    "\n";
        }
        return text;
    }
    if (program.found == Found::nothing) {
        return "";
    }
    if (program.verdict == Verdict::accepted) {
        return program.compiler_warnings.empty() ? "" : warning_notes(words, program, style);
    }
    if (!program.refused_link.empty()) {
        return text + "  " + fill(words.link_refused, {printable(program.refused_link)}) + "\n";
    }
    std::string refused = source_refused(words, program);
    if (!refused.empty()) {
        return text + "  " + refused + "\n";
    }
    if (program.verdict == Verdict::compilation_error) {
        return text + compiler_said(words, program, style);
    }
    if (program.fixed_results && program.worst.judgement.verdict != program.verdict) {
        return text + "  " + fill(words.notices[Notice::fixed_results], {program.program}) + "\n";
    }
    Marks marks;
    Style later = style;
    later.legend = false; // said last, after the sentences that follow the texts
    later.marks = &marks;
    // A start case whose verdict others did not get: how it was started is part of the why.
    bool depends = program.worst.output == Output::pipe && program.starts > 0 &&
                   program.same != program.starts;
    std::vector<std::string> first = {crash_sentence(words, program),
                                      warning_sentence(words, program.compiler_warnings)};
    std::vector<std::string> habit = habits(words, program);
    first.insert(first.end(), habit.begin(), habit.end());
    std::string warned = program.compiler_warnings.empty()
                             ? ""
                             : "  " + std::string(words.compiler_warned) + "\n" +
                                   shown_lines(words, program.compiler_warnings, 6, style, true);
    text = case_details(words, program.worst, later, first, depends, warned);
    if (depends) {
        text += "  " +
                (program.same == 1 ? std::string(words.only_this_way)
                                   : fill(words.same_in_some, {std::to_string(program.same),
                                                               std::to_string(program.starts)})) +
                "\n";
    }
    return with_marks(words, text, marks, style);
}

} // namespace check
