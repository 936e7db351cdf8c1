#include "report/gradebook.h"

#include "report/report.h"
#include "words/gradebook_words.h"

#include <algorithm>

namespace check {

std::vector<GradedTest> graded_tests(const FolderResult &result, const Words &words,
                                     const Grading &grading)
{
    Grade grade = grade_of(result, grading);
    double factor =
        grading.scale > 0 && grade.max_points > 0 ? grading.scale / grade.max_points : 1;
    // A report is a UTF-8 file: accented letters as themselves, the legend after each text.
    const Style in_files{true, true, nullptr};
    std::vector<GradedTest> tests;
    for (const ProgramResult &program : result.programs) {
        if (!counts(program)) {
            continue;
        }
        GradedTest test;
        test.name = program.program;
        test.score = rounded(earned(program, grading) * factor);
        test.max_score = rounded(points_of(grading, program.program) * factor);
        test.passed = passes(program);
        test.summary = summary(words, program);
        test.details = details(words, program, in_files);
        std::string notes;
        for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
            std::string said = notice_text(words, program, static_cast<Notice>(i));
            notes += said.empty() ? "" : said + "\n";
        }
        if (!notes.empty()) { // a learner sees it too, accepted or not
            test.details =
                (test.details.empty() ? test.name + ": " + test.summary + "\n" : test.details) +
                notes;
        }
        tests.push_back(test);
    }
    // Each test's points rounded, the sums may miss the grade and its maximum by hundredths:
    // the test with the most points takes the differences, so that a gradebook's totals are
    // the grade and its maximum.
    double score = 0;
    double most = 0;
    for (const GradedTest &test : tests) {
        score += test.score;
        most += test.max_score;
    }
    auto top = std::max_element(tests.begin(), tests.end(), [](const auto &a, const auto &b) {
        return a.score < b.score || (a.score == b.score && a.max_score < b.max_score);
    });
    if (top != tests.end()) {
        top->max_score = rounded(top->max_score + grade_maximum(result, grading) - most);
        top->score = top->score > 0 ? rounded(top->score + grade_of(result, grading).scaled - score)
                                    : top->score;
    }
    return tests;
}

double grade_maximum(const FolderResult &result, const Grading &grading)
{
    return grading.scale > 0 ? grading.scale : grade_of(result, grading).max_points;
}

std::string short_feedback(const FolderResult &result, const Words &words, const Grading &grading)
{
    const GradebookWords &said = gradebook_words(words);
    std::string text;
    for (const GradedTest &test : graded_tests(result, words, grading)) {
        text += test.name + ": " + test.summary + "\n";
    }
    std::string why = remark(words, result, true); // a learner reads it
    if (!why.empty()) {
        text += why + "\n";
    }
    Grade grade = grade_of(result, grading);
    text +=
        fill(said.accepted_of, {std::to_string(accepted(result)), std::to_string(out_of(result))});
    if (graded(grading)) {
        text += "; " + fill(said.grade, {points_text(grade.scaled),
                                         points_text(grade_maximum(result, grading))});
    }
    return text + ".";
}

} // namespace check
