// A folder's grade: points per program, partial credit for a verdict, and a scale.
#pragma once

#include "result/result.h"

#include <string>
#include <utility>
#include <vector>

namespace check {

struct Grading {
    std::vector<std::pair<std::string, double>> points; // per program; 1 each when not named
    double scale = 0;                                   // 0: the points as they are
    std::vector<std::pair<Verdict, double>> credit;     // a share of a program's points, PE 0.5
};

struct Grade {
    double points = 0;     // earned
    double max_points = 0; // of all the programs, there or not: --points=NAME=0 leaves one out
    double scaled = 0;     // on the scale (or the points, with none), rounded
};

// Whether the teacher asked for a grade at all: else the reports show the score alone.
bool graded(const Grading &grading);

double points_of(const Grading &grading, const std::string &program);
double share_of(const Grading &grading, Verdict verdict); // accepted 1, others 0 unless given
double earned(const ProgramResult &program, const Grading &grading); // of its points_of

Grade grade_of(const FolderResult &folder, const Grading &grading);

// To two decimal places, halves up: 6.665 is 6.67, so that every report says the same number.
double rounded(double value);
// As the reports write it: with a point, whatever the locale, and no trailing zeros ("7.5").
std::string points_text(double value);

} // namespace check
