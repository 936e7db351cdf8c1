// What every gradebook's format takes of one folder: a test per program that counts, with its
// score on the grade's scale, and a short comment for the student.
#pragma once

#include "result/grade.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

struct GradedTest {
    std::string name; // the program's
    double score = 0;
    double max_score = 0;
    bool passed = false;
    std::string summary; // the verdict's line
    // Why it is not accepted, from that line on, and what the sandbox saw of its runs; empty
    // for one accepted of which the sandbox saw nothing.
    std::string details;
};

// With a scale, each program's points scaled as the grade is, so that the tests add up to it.
std::vector<GradedTest> graded_tests(const FolderResult &result, const Words &words,
                                     const Grading &grading);

// The grade's maximum: the scale, or the points of the programs that count.
double grade_maximum(const FolderResult &result, const Grading &grading);

// One plain line per program that counts ("logic: wrong answer: line 1, column 13"), then the
// score and the grade: what a gradebook's comment box shows.
std::string short_feedback(const FolderResult &result, const Words &words, const Grading &grading);

} // namespace check
