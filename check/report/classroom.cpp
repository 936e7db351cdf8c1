#include "report/classroom.h"

#include "report/gradebook.h"
#include "report/json_text.h"
#include "words/gradebook_words.h"

namespace check {

std::string base64(std::string_view bytes)
{
    constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned long group = static_cast<unsigned long>(static_cast<unsigned char>(bytes[i]))
                              << 16;
        if (i + 1 < bytes.size()) {
            group |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        text += digits[(group >> 18) & 63];
        text += digits[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return text;
}

std::string classroom_output(const FolderResult &result, const Words &words, const Grading &grading)
{
    // The reporter prints each test's line_no, and adds up the tests' scores for the total it
    // gives the classroom, out of the result's max_score.
    std::vector<std::string> tests;
    int line = 0;
    for (const GradedTest &test : graded_tests(result, words, grading)) {
        std::string message = test.details.empty() ? test.summary : test.details;
        tests.push_back(json_object({{"name", json_string(test.name)},
                                     {"status", json_string(test.passed ? "pass" : "fail")},
                                     {"score", json_number(test.score)},
                                     {"max_score", json_number(test.max_score)},
                                     {"line_no", std::to_string(++line)},
                                     {"message", json_string(message)}}));
    }
    std::string json = json_object({{"version", "1"},
                                    {"status", json_string(all_accepted(result) ? "pass" : "fail")},
                                    {"max_score", json_number(grade_maximum(result, grading))},
                                    {"tests", json_array(tests)}});
    return "result=" + base64(json) + "\n";
}

namespace {

// A table cell's text: a | would end the cell, and a line end the row.
std::string cell(const std::string &text)
{
    std::string written;
    for (char c : text) {
        written += c == '|' ? std::string("\\|") : c == '\n' ? std::string(" ") : std::string(1, c);
    }
    return written;
}

} // namespace

std::string classroom_summary(const FolderResult &result, const Words &words,
                              const Grading &grading)
{
    const GradebookWords &said = gradebook_words(words);
    Grade grade = grade_of(result, grading);
    std::string text = "## first-steps-check: " +
                       fill(said.points, {points_text(grade.scaled),
                                          points_text(grade_maximum(result, grading))}) +
                       "\n\n| " + said.program_column + " | " + said.verdict_column + " | " +
                       said.points_column + " |\n| --- | --- | --- |\n";
    std::vector<GradedTest> tests = graded_tests(result, words, grading);
    for (const GradedTest &test : tests) {
        text += "| `" + test.name + "` | " + cell(test.summary) + " | " + points_text(test.score) +
                " / " + points_text(test.max_score) + " |\n";
    }
    for (const GradedTest &test : tests) {
        if (test.details.empty()) {
            continue;
        }
        // Indented, the details are a block of code: shown as they are, never as Markdown.
        text += "\n";
        for (std::size_t start = 0; start < test.details.size();) {
            std::size_t end = test.details.find('\n', start);
            end = end == std::string::npos ? test.details.size() : end;
            text += "    " + test.details.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return text;
}

} // namespace check
