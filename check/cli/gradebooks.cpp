#include "cli/gradebooks.h"

#include "report/classroom.h"
#include "report/gradescope.h"
#include "report/json.h"
#include "words/gradebook_words.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

} // namespace

std::vector<std::string> Gradebooks::files() const
{
    return {json, gradescope};
}

std::string write_gradebooks(const Gradebooks &asked, const std::vector<FolderResult> &results,
                             const Words &words, const Context &context)
{
    if (!asked.json.empty() && !write_file(asked.json, json(results, words, context))) {
        return cannot_write(words, asked.json);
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
