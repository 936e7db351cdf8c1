#include "report/vpl.h"

#include "report/gradebook.h"

namespace check {
namespace {

// Each line of a text as a comment line of its own, after `mark`; a line end in a comment
// would end it, and what follows would be read as the program's own output.
std::string comment_lines(const std::string &text, const char *mark)
{
    std::string lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines += std::string("Comment :=>>") + mark + line + "\n";
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string vpl(const FolderResult &result, const Words &words, const Grading &grading)
{
    std::string text;
    for (const GradedTest &test : graded_tests(result, words, grading)) {
        text += comment_lines(test.name + ": " + test.summary, "-");
        // The details' first line repeats the title: the rest is what explains it.
        std::size_t second = test.details.find('\n');
        if (second != std::string::npos && second + 1 < test.details.size()) {
            text += comment_lines(test.details.substr(second + 1), ">");
        }
    }
    std::string feedback = short_feedback(result, words, grading);
    text += comment_lines(feedback.substr(feedback.rfind('\n') + 1), ""); // the score, the grade
    return text + "Grade :=>>" + points_text(grade_of(result, grading).scaled) + "\n";
}

} // namespace check
