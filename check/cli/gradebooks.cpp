#include "cli/gradebooks.h"

#include "base/text.h"
#include "report/classroom.h"
#include "report/feedback.h"
#include "report/gradescope.h"
#include "report/json.h"
#include "report/moodle.h"
#include "system/zip_writer.h"
#include "words/gradebook_words.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace check {
namespace {

bool write_file(const std::string &path, const std::string &text, bool append = false)
{
    std::ofstream file(std::filesystem::u8path(path),
                       std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    file << text;
    file.close();
    return !file.fail();
}

std::string cannot_write(const Words &words, const std::string &path)
{
    return fill(words.cannot_write, {printable(path), reason(words, errno)});
}

// GitHub Actions' step output and summary: files that every step appends to.
std::string write_classroom(const FolderResult &result, const Words &words, const Context &context)
{
    const char *output = std::getenv("GITHUB_OUTPUT");
    if (output == nullptr || *output == '\0') {
        return gradebook_words(words).no_github_output;
    }
    if (!write_file(output, classroom_output(result, words, context.grading), true)) {
        return cannot_write(words, output);
    }
    const char *summary = std::getenv("GITHUB_STEP_SUMMARY");
    if (summary != nullptr && *summary != '\0' &&
        !write_file(summary, classroom_summary(result, words, context.grading), true)) {
        return cannot_write(words, summary);
    }
    return "";
}

std::string write_worksheet(const std::string &path, const std::vector<FolderResult> &results,
                            const Words &words, const Context &context, bool absent_zero,
                            std::string &notes, GroupMembers &members)
{
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    if (!file) {
        return fill(words.no_folder, {printable(path), reason(words, errno)});
    }
    std::string text(std::istreambuf_iterator<char>(file), {});
    const GradebookWords &said = gradebook_words(words);
    FilledWorksheet filled = fill_worksheet(text, results, words, context.grading, absent_zero);
    if (filled.text.empty()) {
        return fill(said.not_a_worksheet, {printable(path), filled.missing});
    }
    std::string graded = graded_worksheet_name(path);
    if (!write_file(graded, filled.text)) {
        return cannot_write(words, graded);
    }
    // The rows with no folder counted in one sentence, those given 0 among them.
    notes +=
        filled.absent == 0
            ? fill(said.worksheet_done,
                   {std::to_string(filled.graded), std::to_string(filled.left), printable(graded)})
            : fill(said.absent_done,
                   {std::to_string(filled.graded), std::to_string(filled.left + filled.absent),
                    std::to_string(filled.absent), std::to_string(filled.left), printable(graded)});
    std::string unmatched;
    for (const std::string &name : filled.unmatched) {
        unmatched += (unmatched.empty() ? "" : ", ") + printable(name);
    }
    notes += unmatched.empty() ? "" : fill(said.no_row, {unmatched});
    notes += unmatched.empty() || !filled.no_group_column ? "" : said.no_group_column;
    notes += filled.above_maximum.empty()
                 ? ""
                 : fill(said.above_maximum, {printable(filled.above_maximum)});
    notes += filled.no_feedback ? said.no_feedback_column : "";
    notes += filled.feedback_first ? said.feedback_first : "";
    members = filled.members;
    return "";
}

std::string write_feedback(const std::string &path, const std::vector<FolderResult> &results,
                           const Words &words, const Context &context, const GroupMembers &members,
                           std::string &notes)
{
    const GradebookWords &said = gradebook_words(words);
    if (!zip_available()) {
        return said.no_archive;
    }
    auto files = feedback_files(results, words, context, members);
    std::string failed = write_zip(path, files, context.date);
    if (!failed.empty()) {
        return fill(words.cannot_write, {printable(path), printable(failed)});
    }
    notes += fill(said.feedback_done, {std::to_string(files.size()), printable(path)});
    return "";
}

} // namespace

std::vector<std::string> Gradebooks::files() const
{
    return {json, gradescope, worksheet.empty() ? "" : graded_worksheet_name(worksheet), feedback};
}

std::string write_gradebooks(const Gradebooks &asked, const std::vector<FolderResult> &results,
                             const Words &words, const Context &context, std::string &notes)
{
    if (!asked.json.empty() && !write_file(asked.json, json(results, words, context))) {
        return cannot_write(words, asked.json);
    }
    GroupMembers members; // as the worksheet names them
    std::string failed = asked.worksheet.empty()
                             ? ""
                             : write_worksheet(asked.worksheet, results, words, context,
                                               asked.absent_zero, notes, members);
    if (failed.empty() && !asked.feedback.empty()) {
        failed = write_feedback(asked.feedback, results, words, context, members, notes);
    }
    if (!failed.empty()) {
        return failed;
    }
    if (results.size() != 1) {
        return ""; // the options for one student were refused for more
    }
    const FolderResult &result = results.front();
    if (!asked.gradescope.empty() &&
        !write_file(asked.gradescope, gradescope(result, words, context.grading))) {
        return cannot_write(words, asked.gradescope);
    }
    return asked.classroom ? write_classroom(result, words, context) : "";
}

} // namespace check
