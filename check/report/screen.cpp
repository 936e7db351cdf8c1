// What the checker prints on standard output: a folder's lines and details, a class's table.
#include "report/screen.h"

#include "judge/lesson.h"
#include "report/report.h"

#include <algorithm>
#include <cstring>

namespace check {
namespace {

// A column's width on screen: UTF-8 continuation bytes take none.
std::size_t width(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(std::string_view text, std::size_t to)
{
    return std::string(text) + std::string(to > width(text) ? to - width(text) : 0, ' ') + "  ";
}

// Green for accepted, red for any other verdict, dim for a program that is not there.
std::string painted(bool colour, const std::string &text, const ProgramResult &program)
{
    if (!colour) {
        return text;
    }
    const char *escape = !counts(program) ? "\033[2m" : passes(program) ? "\033[32m" : "\033[31m";
    return escape + text + "\033[0m";
}

std::string unreported(const FolderResult &result)
{
    std::string names;
    for (const ProgramResult &program : result.programs) {
        if (program.unreported_loss) {
            names += (names.empty() ? "" : ", ") + std::string(program.program);
        }
    }
    return names;
}

std::string details(const Words &words, const FolderResult &result, const Style &style)
{
    std::string text;
    for (const ProgramResult &program : result.programs) {
        std::string shown = details(words, program, style);
        text += shown.empty() ? "" : "\n" + shown;
    }
    return text;
}

std::string verdict_lines(const FolderResult &result, const Words &words, bool colour)
{
    std::string text;
    for (const ProgramResult &program : result.programs) {
        text +=
            padded(program.program, 13) + painted(colour, summary(words, program), program) + "\n";
    }
    return text;
}

std::string one_folder(const FolderResult &result, const Words &words, bool brief, bool colour,
                       bool letters)
{
    std::string text = verdict_lines(result, words, colour);
    if (brief) {
        return text;
    }
    Style style;
    style.letters = letters;
    text += details(words, result, style);
    std::string names = unreported(result);
    bool several = names.find(", ") != std::string::npos;
    return names.empty()
               ? text
               : text + "\n" +
                     fill(several ? words.note_unreported_several : words.note_unreported_one,
                          {names}) +
                     "\n";
}

std::string table(const std::vector<FolderResult> &results, const Words &words, bool colour)
{
    std::size_t first = width(words.folder);
    for (const FolderResult &result : results) {
        first = std::max(first, width(printable(result.folder)));
    }
    std::string text = padded(words.folder, first);
    for (const Program &program : programs) {
        text += padded(program.name, 0);
    }
    text += std::string(words.score) + "\n";
    for (const FolderResult &result : results) {
        std::string row = padded(printable(result.folder), first);
        for (const ProgramResult &program : result.programs) {
            std::string shown = counts(program) ? code(program.verdict) : "-";
            row += painted(colour, shown, program) +
                   std::string(std::strlen(program.program) - shown.size() + 2, ' ');
        }
        std::string score = std::to_string(accepted(result)) + "/" + std::to_string(out_of(result));
        row += padded(score, width(words.score)) + remark(words, result);
        text += row.erase(row.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
}

// How many folders have every program accepted, and how many pass each program.
std::string sums(const std::vector<FolderResult> &results, const Words &words)
{
    std::string all = std::to_string(results.size());
    auto whole = std::count_if(results.begin(), results.end(),
                               [](const FolderResult &result) { return all_accepted(result); });
    std::string text = "\n" + fill(words.class_summary, {std::to_string(whole), all}) + "\n";
    for (std::size_t i = 0; i < std::size(programs); ++i) {
        auto passed = std::count_if(results.begin(), results.end(),
                                    [&](const FolderResult &r) { return passes(r.programs[i]); });
        text += padded(programs[i].name, 13) +
                fill(words.program_summary, {std::to_string(passed), all}) + "\n";
    }
    return text;
}

std::string class_details(const std::vector<FolderResult> &results, const Words &words,
                          bool letters)
{
    std::string text;
    Marks marks;
    Style style;
    style.legend = false; // each note that every folder would repeat is said once, at the end
    style.letters = letters;
    style.marks = &marks;
    int unreported_folders = 0;
    for (const FolderResult &result : results) {
        std::string shown = details(words, result, style);
        if (!shown.empty()) {
            text += "\n== " + printable(result.folder) + "\n" + shown.substr(1);
        }
        unreported_folders += unreported(result).empty() ? 0 : 1;
    }
    std::string said = legend(words, marks);
    text += said.empty() ? "" : "\n" + said + "\n";
    return unreported_folders == 0
               ? text
               : text + "\n" +
                     fill(words.note_unreported_class, {std::to_string(unreported_folders)}) + "\n";
}

} // namespace

std::string watch_round(const FolderResult &result, const Words &words, bool colour, bool letters,
                        bool newly_all)
{
    std::string text = verdict_lines(result, words, colour);
    Style style;
    style.letters = letters;
    for (const ProgramResult &program : result.programs) {
        std::string shown = details(words, program, style);
        if (!shown.empty()) { // the first one to fix, and only that
            text += "\n" + shown;
            break;
        }
    }
    auto passed = std::count_if(result.programs.begin(), result.programs.end(), passes);
    if (newly_all) {
        text += std::string("\n") + words.watch_all + "\n";
    }
    return text + "\n" +
           fill(words.watch_progress,
                {std::to_string(passed), std::to_string(result.programs.size())}) +
           "\n";
}

std::string screen(const std::vector<FolderResult> &results, const Words &words, bool as_class,
                   bool brief, bool colour, bool letters)
{
    if (!as_class) {
        return one_folder(results.front(), words, brief, colour, letters);
    }
    std::string text = table(results, words, colour) + sums(results, words);
    return brief ? text : text + class_details(results, words, letters);
}

} // namespace check
