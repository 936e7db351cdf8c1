// A folder's grade: points per program, partial credit, a scale, and how it is rounded.
#include "result/grade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using check::Found;
using check::Verdict;

check::ProgramResult program(const char *name, Verdict verdict, Found found = Found::source)
{
    check::ProgramResult result;
    result.program = name;
    result.found = found;
    result.verdict = verdict;
    return result;
}

check::FolderResult folder(std::vector<check::ProgramResult> programs)
{
    check::FolderResult result;
    result.folder = "ana";
    result.programs = std::move(programs);
    return result;
}

const check::Grading weighted{{{"profile", 3}, {"profile-const", 3}, {"logic", 2}, {"greeting", 2}},
                              10,
                              {{Verdict::presentation_error, 0.5}}};

TEST(Grade, OnePointEachByDefaultAndTheScoreAsItIs)
{
    check::Grade grade = check::grade_of(
        folder({program("profile", Verdict::accepted), program("logic", Verdict::wrong_answer),
                program("greeting", Verdict::accepted)}),
        {});
    EXPECT_EQ(grade.points, 2);
    EXPECT_EQ(grade.max_points, 3);
    EXPECT_EQ(grade.scaled, 2);
    EXPECT_FALSE(check::graded({}));
    EXPECT_TRUE(check::graded(weighted));
}

TEST(Grade, PointsCreditAndScale)
{
    check::Grade grade = check::grade_of(
        folder({program("profile", Verdict::accepted),
                program("profile-const", Verdict::presentation_error),
                program("logic", Verdict::runtime_error), program("greeting", Verdict::accepted)}),
        weighted);
    EXPECT_EQ(grade.points, 6.5);
    EXPECT_EQ(grade.max_points, 10);
    EXPECT_EQ(grade.scaled, 6.5);
}

TEST(Grade, EveryProgramCountsRequiredOrNotAndOneNotThereEarnsNothing)
{
    check::ProgramResult required = program("logic", Verdict::missing, Found::nothing);
    required.required = true;
    // Not required, so "accepted" as far as the score goes; a grade counts it all the same.
    check::ProgramResult absent = program("greeting", Verdict::accepted, Found::nothing);
    check::Grade grade =
        check::grade_of(folder({program("profile", Verdict::accepted), required, absent}),
                        {{{"profile", 1}, {"logic", 2}}, 10, {}});
    EXPECT_EQ(grade.points, 1);
    EXPECT_EQ(grade.max_points, 4);
    EXPECT_EQ(grade.scaled, 2.5);
    check::Grade none = check::grade_of(folder({program("profile", Verdict::accepted), absent}),
                                        {{{"greeting", 0}}, 0, {}});
    EXPECT_EQ(none.max_points, 1); // a program worth no points leaves the grade alone
    EXPECT_EQ(none.scaled, 1);
}

TEST(Grade, AFolderWithNothingToJudgeGetsZero)
{
    check::Grade grade = check::grade_of(folder({}), weighted);
    EXPECT_EQ(grade.max_points, 0);
    EXPECT_EQ(grade.scaled, 0);
}

TEST(Grade, RoundsToTwoPlacesHalvesUp)
{
    struct Case {
        double value;
        double rounded;
        const char *text;
    };
    for (const Case &c : std::vector<Case>{{6.665, 6.67, "6.67"},
                                           {20.0 / 3, 6.67, "6.67"},
                                           {10.0 / 3, 3.33, "3.33"},
                                           {0.125, 0.13, "0.13"},
                                           {7.5, 7.5, "7.5"},
                                           {10, 10, "10"},
                                           {0, 0, "0"},
                                           {2.004, 2, "2"}}) {
        EXPECT_DOUBLE_EQ(check::rounded(c.value), c.rounded) << c.value;
        EXPECT_EQ(check::points_text(c.value), c.text) << c.value;
    }
}

} // namespace
