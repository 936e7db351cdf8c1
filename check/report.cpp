#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace check {
namespace {

// Lines a learner's loop made endless are cut, so that one screen still shows the rest.
constexpr std::size_t widest = 200;

// A tool's own message, such as the compiler's, as it is; but its control bytes, which might
// come from the learner's source and would drive the terminal, are shown as `visible` shows them.
std::string controls_shown(std::string_view text)
{
    std::string shown;
    for (char c : text) {
        bool control = static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
        shown += control && c != '\t' ? visible(std::string_view(&c, 1)) : std::string(1, c);
    }
    return shown;
}

std::string shown_line(const Words &words, std::string_view line, bool as_it_is = false)
{
    if (as_it_is) {
        line = line.substr(0, line.find_last_not_of("\r\n") + 1);
    }
    std::string_view kept = line.substr(0, widest);
    std::string shown = as_it_is ? controls_shown(kept) : visible(kept);
    return line.size() <= widest
               ? shown
               : shown + " " + fill(words.more_bytes, {std::to_string(line.size() - widest)});
}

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
        std::string name = signal_name(words, run.code);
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

std::string mebibytes(unsigned long bytes)
{
    return std::to_string((bytes + (1UL << 20) - 1) >> 20);
}

} // namespace

std::string shown_lines(const Words &words, std::string_view text, std::size_t most,
                        bool as_they_are)
{
    std::string shown;
    std::size_t count = 0;
    std::size_t start = 0;
    for (; start < text.size() && count < most; ++count) {
        std::string_view line = line_from(text, start);
        shown += "    " + shown_line(words, line, as_they_are) + "\n";
        start += line.size();
    }
    if (start < text.size()) {
        std::string_view rest = text.substr(start);
        std::size_t left = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) +
                           (rest.back() == '\n' ? 0 : 1);
        shown += "    " + fill(words.more_lines, {std::to_string(left)}) + "\n";
    }
    return shown.empty() ? "    " + std::string(words.nothing) + "\n" : shown;
}

std::string summary(const Words &words, const Shown &how)
{
    const Judgement &judgement = how.judgement;
    std::string text = words.verdicts[static_cast<int>(judgement.verdict)];
    std::string added;
    switch (judgement.verdict) {
    case Verdict::accepted:
    case Verdict::compilation_error:
    case Verdict::missing:
        return text;
    case Verdict::presentation_error:
    case Verdict::wrong_answer:
        added = judgement.difference.kind != Kind::same
                    ? fill(words.place, {std::to_string(judgement.difference.line),
                                         std::to_string(judgement.difference.column)})
                    : words.wrote_to_error;
        break;
    case Verdict::output_limit:
        added = fill(words.too_much,
                     {"64", how.run.out.size() > how.run.err.size() ? words.standard_output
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

std::string details(const Words &words, const Shown &how, bool with_legend)
{
    const Judgement &judgement = how.judgement;
    std::string command = how.program;
    for (const std::string &arg : how.args) {
        command += " " + quoted(arg);
    }
    if (how.args.empty()) {
        command += std::string(" ") + words.no_arguments;
    }
    std::string text =
        std::string(how.program) + ": " + summary(words, how) + "\n  " +
        fill(words.started_as, {command, words.inputs[static_cast<int>(how.input)]}) + "\n";
    if (how.output == Output::full || how.output == Output::closed) {
        text += std::string("  ") +
                (how.output == Output::full ? words.output_full : words.output_closed) + "\n";
    }

    const Difference &difference = judgement.difference;
    bool shows_texts = false;
    switch (judgement.verdict) {
    case Verdict::time_limit:
        text += std::string("  ") +
                (how.run.end == End::cpu_limit ? words.cpu_looping
                 : how.input == Input::null    ? words.looping
                                               : words.waiting_or_looping) +
                "\n";
        break;
    case Verdict::memory_limit:
        text += "  " +
                fill(words.memory_hint,
                     {mebibytes(how.run.memory_limit), ending(words, judgement, how.run)}) +
                "\n";
        break;
    case Verdict::output_limit:
        text += std::string("  ") + words.stopped + "\n";
        shows_texts = true;
        break;
    case Verdict::runtime_error:
        if (how.run.end == End::exited && !judgement.unreported_loss) {
            text += std::string("  ") + words.status_zero + "\n";
        }
        break;
    case Verdict::presentation_error:
    case Verdict::wrong_answer:
        if (difference.kind == Kind::same) {
            break;
        }
        shows_texts = true;
        if (difference.hint != Hint::none) {
            text += "  " +
                    fill(words.hints[static_cast<int>(difference.hint)],
                         {std::to_string(difference.line)}) +
                    "\n";
        }
        for (auto [label, side] : {std::pair{words.expected_line, std::string_view(how.expected)},
                                   std::pair{words.found_line, std::string_view(how.run.out)}}) {
            std::string_view line = line_from(side, difference.start);
            text += std::string("  ") + label +
                    (line.empty() ? std::string(words.nothing) : shown_line(words, line)) + "\n";
        }
        if (with_legend) {
            text += "  " + legend(words, how.expected.find("\r\n") != std::string::npos) + "\n";
        }
        text +=
            std::string("  ") + words.expected_whole + "\n" + shown_lines(words, how.expected, 20);
        break;
    case Verdict::accepted:
    case Verdict::compilation_error:
    case Verdict::missing:
        break;
    }
    if (shows_texts) {
        text += std::string("  ") + words.found_whole + "\n" + shown_lines(words, how.run.out, 20);
    }
    if (!how.run.err.empty()) {
        text += std::string("  ") + words.error_stream + "\n" + shown_lines(words, how.run.err, 20);
    }
    return text;
}

std::string legend(const Words &words, bool cr_lf)
{
    return fill(words.legend, {cr_lf ? "\\r\\n" : "\\n"}); // a Windows program's line ends
}

std::string remark(const Words &words, const FolderResult &result)
{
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

std::string markup(std::string_view text)
{
    std::string kept;
    for (char c : printable(text, true)) {
        switch (c) {
        case '&':
            kept += "&amp;";
            break;
        case '<':
            kept += "&lt;";
            break;
        case '>':
            kept += "&gt;";
            break;
        case '"':
            kept += "&quot;";
            break;
        case '\'':
            kept += "&#39;";
            break;
        default:
            kept += c;
        }
    }
    return kept;
}

bool uses_legend(const ProgramResult &program)
{
    const Judgement &judgement = program.shown.judgement;
    return (judgement.verdict == Verdict::presentation_error ||
            judgement.verdict == Verdict::wrong_answer) &&
           judgement.difference.kind != Kind::same;
}

std::string summary(const Words &words, const ProgramResult &program)
{
    if (program.found == Found::nothing) {
        return program.required ? words.verdicts[static_cast<int>(Verdict::missing)]
                                : words.not_there;
    }
    if (!program.refused_link.empty() || program.verdict == Verdict::compilation_error) {
        return words.verdicts[static_cast<int>(program.verdict)];
    }
    return summary(words, program.shown);
}

std::string details(const Words &words, const ProgramResult &program, bool with_legend)
{
    std::string text = std::string(program.program) + ": " + summary(words, program) + "\n";
    if (program.found == Found::nothing && !program.near_name.empty()) {
        std::string source = std::string(program.program) + ".cpp";
        return text + "  " +
               fill(program.near_in_case ? words.other_case : words.other_ending,
                    {printable(program.near_name), source}) +
               "\n";
    }
    if (program.found == Found::nothing || program.verdict == Verdict::accepted) {
        return "";
    }
    if (!program.refused_link.empty()) {
        return text + "  " + fill(words.link_refused, {printable(program.refused_link)}) + "\n";
    }
    if (program.verdict == Verdict::compilation_error) {
        text += "  " + fill(words.compiler_said, {program.compiler_command}) + "\n";
        if (program.compiler_bound != 0) {
            text += "  " + fill(words.compiler_memory, {mebibytes(program.compiler_bound)}) + "\n";
        }
        return text + shown_lines(words, program.compiler_text, 12, true);
    }
    text = details(words, program.shown, with_legend);
    if (program.shown.output == Output::pipe && program.starts > 0) { // a start case
        std::string all = std::to_string(program.starts);
        text +=
            "  " +
            (program.same == program.starts ? fill(words.same_in_all, {all})
             : program.same == 1            ? std::string(words.only_this_way)
                                 : fill(words.same_in_some, {std::to_string(program.same), all})) +
            "\n";
    }
    return text;
}

} // namespace check
