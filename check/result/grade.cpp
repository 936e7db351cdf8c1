#include "result/grade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace check {

bool graded(const Grading &grading)
{
    return !grading.points.empty() || grading.scale > 0 || !grading.credit.empty();
}

double points_of(const Grading &grading, const std::string &program)
{
    for (const auto &[name, points] : grading.points) {
        if (name == program) {
            return points;
        }
    }
    return 1;
}

double share_of(const Grading &grading, Verdict verdict)
{
    if (verdict == Verdict::accepted) {
        return 1;
    }
    for (const auto &[given, share] : grading.credit) {
        if (given == verdict) {
            return share;
        }
    }
    return 0;
}

double earned(const ProgramResult &program, const Grading &grading)
{
    if (program.found == Found::nothing) {
        return 0;
    }
    return points_of(grading, program.program) * share_of(grading, program.verdict);
}

Grade grade_of(const FolderResult &folder, const Grading &grading)
{
    Grade grade;
    // Every program counts toward a grade, by its points: one not there earns none.
    for (const ProgramResult &program : folder.programs) {
        grade.points += earned(program, grading);
        grade.max_points += points_of(grading, program.program);
    }
    grade.points = rounded(grade.points);
    grade.max_points = rounded(grade.max_points);
    if (grading.scale <= 0) {
        grade.scaled = grade.points;
    } else if (grade.max_points > 0) {
        grade.scaled = rounded(grade.points / grade.max_points * grading.scale);
    }
    return grade;
}

double rounded(double value)
{
    // The nudge keeps a half that binary cannot hold exactly (6.665) from rounding down.
    return std::floor(value * 100 + 0.5 + 1e-9) / 100;
}

std::string points_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rounded(value));
    std::string written = text;
    std::replace(written.begin(), written.end(), ',', '.'); // a locale's decimal comma
    while (written.back() == '0') {
        written.pop_back();
    }
    if (written.back() == '.') {
        written.pop_back();
    }
    return written;
}

} // namespace check
