// A program's verdict and its details, in a language's words, as the screen and every report
// say them; and the checker's own failure.
#include "report/report.h"

#include "base/text.h"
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
        std::string text = run.end == End::signalled
                               ? fill(words.killed, {std::to_string(run.code)})
                               : fill(words.crashed, {hexadecimal(run.code)});
        return text + (name.empty() ? "" : " (" + name + ")");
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
                    : words.wrote_to_error;
        break;
    case Verdict::output_limit:
        added =
            fill(words.too_much, {std::to_string(Limits().output_bytes >> 10),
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

// A text that differs: what differs first, then the place, then the slips in layout beside it,
// and the expected text whole.
std::string difference_lines(const Words &words, const CaseRun &how, const Style &marked)
{
    const Difference &difference = how.judgement.difference;
    std::string text;
    if (difference.kind == Kind::layout) {
        text += said_lines(slip_sentences(words, difference, slips_hinted(how)));
    }
    text += said_lines({content_sentence(words, difference)});
    text += said_lines(lesson_hints(words, how));
    for (auto [label, side, start] :
         {std::tuple{words.expected_line, std::string_view(how.expected),
                     difference.expected_start},
          std::tuple{words.found_line, std::string_view(how.run.out), difference.found_start}}) {
        std::string_view line = line_from(side, start);
        text += std::string("  ") + label +
                (line.empty() ? std::string(words.nothing) : shown_line(words, line, marked)) +
                "\n";
    }
    if (difference.kind == Kind::content) {
        text += said_lines(slip_sentences(words, difference, slips_hinted(how)));
    }
    return text + "  " + words.expected_whole + "\n" + shown_lines(words, how.expected, 20, marked);
}

// What the verdict adds under its line; `shows_found` when the text found should follow.
std::string verdict_notes(const Words &words, const CaseRun &how, const Style &marked,
                          bool &shows_found)
{
    const Judgement &judgement = how.judgement;
    switch (judgement.verdict) {
    case Verdict::time_limit:
        return std::string("  ") +
               (how.run.end == End::cpu_limit ? words.cpu_looping
                : how.input == Input::null    ? words.looping
                                              : words.waiting_or_looping) +
               "\n";
    case Verdict::memory_limit:
        return "  " +
               fill(words.memory_hint,
                    {mebibytes(how.run.memory_limit), ending(words, judgement, how.run)}) +
               "\n";
    case Verdict::output_limit:
        shows_found = true;
        return std::string("  ") + words.stopped + "\n";
    case Verdict::runtime_error:
        return how.run.end == End::exited && !judgement.unreported_loss
                   ? std::string("  ") + words.status_zero + "\n"
                   : "";
    case Verdict::presentation_error:
    case Verdict::wrong_answer:
        shows_found = judgement.difference.kind != Kind::same;
        return shows_found ? difference_lines(words, how, marked) : "";
    case Verdict::accepted:
    case Verdict::compilation_error:
    case Verdict::missing:
    case Verdict::count_:
        break;
    }
    return "";
}

} // namespace

std::string details(const Words &words, const CaseRun &how, const Style &style)
{
    std::string text =
        std::string(how.program) + ": " + summary(words, how) + "\n" + how_started(words, how);
    Marks marks;
    Style marked = style;
    marked.marks = &marks;
    bool shows_found = false;
    text += verdict_notes(words, how, marked, shows_found);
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
    return fill(whole == 0 ? words.class_summary_none : words.class_summary,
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
    return handed_in ? fill(words.program_summary,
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
        return fill(words.archive_none,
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
    return summary(words, program.worst);
}

namespace {

// What the compiler said, from its first error on, and a sentence for a beginner's common one.
std::string compiler_said(const Words &words, const ProgramResult &program, const Style &style)
{
    std::string command;
    for (const std::string &word : program.compiler_command) {
        command += (command.empty() ? "" : " ") + word;
    }
    std::string text = "  " + fill(words.compiler_said, {command}) + "\n";
    if (program.compiler_bound != 0) {
        text += "  " + fill(words.compiler_memory, {mebibytes(program.compiler_bound)}) + "\n";
    }
    if (program.compiler_seconds != 0) {
        text += "  " + fill(words.compiler_time, {std::to_string(program.compiler_seconds)}) + "\n";
    }
    text += shown_lines(words, program.compiler_text, 12, style, true);
    std::string sentence = compiler_sentence(words, program.compiler_text);
    return sentence.empty() ? text : text + "  " + sentence + "\n";
}

// Why a program that ran unlike the lesson's is not accepted, said in the lesson's terms.
std::string habits(const Words &words, const ProgramResult &program)
{
    std::string text;
    if (program.waits_for_key) {
        text += "  " + std::string(words.waits_for_key) + "\n";
    }
    if (program.worst.run.err.find("pause") != std::string::npos) {
        text += "  " + std::string(words.runs_pause) + "\n";
    }
    if (program.changing) {
        text += "  " + std::string(words.changing) + "\n";
    }
    return text;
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
        return text + "  " +
               fill(words.near_names[program.near_kind],
                    {printable(program.near_name), printable(program.near_target)}) +
               "\n";
    }
    if (program.found == Found::nothing || program.verdict == Verdict::accepted) {
        return "";
    }
    if (!program.refused_link.empty()) {
        return text + "  " + fill(words.link_refused, {printable(program.refused_link)}) + "\n";
    }
    if (program.unreadable != 0) {
        return text + "  " +
               fill(words.source_unreadable,
                    {program.program + std::string(".cpp"), reason(words, program.unreadable)}) +
               "\n";
    }
    if (program.refused_size != 0) {
        return text + "  " +
               fill(words.source_too_large,
                    {program.program + std::string(".cpp"), std::to_string(program.refused_size)}) +
               "\n";
    }
    if (program.verdict == Verdict::compilation_error) {
        return text + compiler_said(words, program, style);
    }
    Marks marks;
    Style later = style;
    later.legend = false; // said last, after the sentences that follow the texts
    later.marks = &marks;
    text = details(words, program.worst, later) + habits(words, program);
    if (program.worst.output == Output::pipe && program.starts > 0) { // a start case
        std::string all = std::to_string(program.starts);
        text +=
            "  " +
            (program.same == program.starts ? fill(words.same_in_all, {all})
             : program.same == 1            ? std::string(words.only_this_way)
                                 : fill(words.same_in_some, {std::to_string(program.same), all})) +
            "\n";
    }
    if (!program.compiler_warnings.empty()) {
        text += "  " + std::string(words.compiler_warned) + "\n" +
                shown_lines(words, program.compiler_warnings, 6, style, true);
    }
    return with_marks(words, text, marks, style);
}

} // namespace check
