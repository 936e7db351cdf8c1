// What to explain again: a class's mistakes grouped by what was found, from the facts alone.
#include "report/explain_again.h"
#include "report/groups.h"
#include "words/teacher_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using check::Finding;
using check::Found;
using check::Slip;
using check::Verdict;

// A folder with the four programs' sources, each accepted.
check::FolderResult folder(const char *name)
{
    check::FolderResult result;
    result.folder = name;
    for (const char *program : {"profile", "profile-const", "logic", "greeting"}) {
        check::ProgramResult judged;
        judged.program = program;
        judged.found = Found::source;
        result.programs.push_back(judged);
    }
    return result;
}

check::FolderResult with_slip(const char *name, std::size_t index, Slip slip, std::size_t line)
{
    check::FolderResult result = folder(name);
    check::ProgramResult &program = result.programs[index];
    program.verdict = Verdict::presentation_error;
    program.worst.judgement.difference.kind = check::Kind::layout;
    program.worst.judgement.difference.slips.push_back({slip, line, "", "", ""});
    return result;
}

check::FolderResult with_verdict(const char *name, std::size_t index, Verdict verdict,
                                 const char *compiler_said = "")
{
    check::FolderResult result = folder(name);
    result.programs[index].verdict = verdict;
    result.programs[index].compiler_text = compiler_said;
    return result;
}

// Each group as its program, finding and folders, in order.
struct Seen {
    std::size_t program;
    Finding finding;
    std::vector<std::size_t> folders;
    bool operator==(const Seen &other) const
    {
        return program == other.program && finding == other.finding && folders == other.folders;
    }
};

std::vector<Seen> seen(const std::vector<check::FolderResult> &results)
{
    std::vector<Seen> all;
    for (const check::Group &group : check::groups_of(results)) {
        all.push_back({group.program, group.finding, group.folders});
    }
    return all;
}

constexpr std::size_t none = check::no_program;

TEST(Groups, TheSameSlipOnTheSameLineIsOneGroupTheLargestFirst)
{
    std::vector<check::FolderResult> results = {
        with_slip("s1", 0, Slip::extra_blank_at_end, 2),
        with_slip("s2", 0, Slip::missing_blank_at_end, 1),
        with_slip("s3", 0, Slip::missing_blank_at_end, 1),
        with_slip("s4", 0, Slip::missing_blank_at_end, 3), // another line: another group
        with_slip("s5", 0, Slip::missing_blank_at_end, 1),
        folder("s6"),
    };
    EXPECT_EQ(seen(results), (std::vector<Seen>{{0, Finding::slip, {1, 2, 4}},
                                                {0, Finding::slip, {0}},
                                                {0, Finding::slip, {3}}}));
}

TEST(Groups, EachProgramInTheLessonsOrderAndEveryFindingOfAFolder)
{
    check::FolderResult both = with_slip("s2", 0, Slip::missing_blank_between, 2);
    check::Difference &difference = both.programs[0].worst.judgement.difference;
    both.programs[0].verdict = Verdict::wrong_answer;
    difference.kind = check::Kind::content;
    difference.hint = check::Hint::missing_line;
    difference.line = 4;
    std::vector<check::FolderResult> results = {
        with_verdict("s1", 3, Verdict::time_limit),
        both,
        with_verdict("s3", 2, Verdict::runtime_error),
    };
    EXPECT_EQ(seen(results), (std::vector<Seen>{{0, Finding::slip, {1}},
                                                {0, Finding::content, {1}},
                                                {2, Finding::verdict, {2}},
                                                {3, Finding::verdict, {0}}}));
}

TEST(Groups, ACompilerErrorByItsKindAndOneWithNoKindByItsVerdict)
{
    const char *semicolon = "logic.cpp:6:5: error: expected ';' before 'return'\n";
    std::vector<check::FolderResult> results = {
        with_verdict("s1", 2, Verdict::compilation_error, semicolon),
        with_verdict("s2", 2, Verdict::compilation_error, "logic.cpp:1:1: error: something\n"),
        with_verdict("s3", 2, Verdict::compilation_error, semicolon),
    };
    std::vector<check::Group> groups = check::groups_of(results);
    EXPECT_EQ(seen(results), (std::vector<Seen>{{2, Finding::compiler_error, {0, 2}},
                                                {2, Finding::verdict, {1}}}));
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].compiler_error, check::CompilerError::missing_semicolon);
    EXPECT_EQ(groups[1].verdict, Verdict::compilation_error);
}

TEST(Groups, AFolderWithNothingOnceAndIdenticalHandInsBySet)
{
    check::FolderResult empty = folder("s2");
    for (check::ProgramResult &program : empty.programs) {
        program.found = Found::nothing;
        program.required = true;
        program.verdict = Verdict::missing;
    }
    std::vector<check::FolderResult> results = {folder("s1"), empty, folder("s3"), folder("s4"),
                                                folder("s5")};
    for (std::size_t i : {0, 2}) {
        results[i].identical_set = 1;
    }
    for (std::size_t i : {3, 4}) {
        results[i].identical_set = 4;
    }
    EXPECT_EQ(seen(results), (std::vector<Seen>{{none, Finding::identical, {0, 2}},
                                                {none, Finding::nothing_to_judge, {1}},
                                                {none, Finding::identical, {3, 4}}}));
}

TEST(Groups, NothingForAProgramAcceptedOrNotThereButAFileMeantForIt)
{
    check::FolderResult misnamed = folder("s2");
    misnamed.programs[1].found = Found::nothing;
    misnamed.programs[1].near_name = "Profile-const.cpp";
    misnamed.programs[1].near_target = "profile-const.cpp";
    check::FolderResult absent = folder("s1");
    absent.programs[1].found = Found::nothing;
    EXPECT_EQ(seen({absent, misnamed}), (std::vector<Seen>{{1, Finding::near_name, {1}}}));
}

TEST(Groups, SaidWithTheDetailsSentenceAndTheFoldersNames)
{
    std::vector<check::FolderResult> results = {
        with_slip("s1", 0, Slip::missing_blank_at_end, 1),
        with_slip("s2", 0, Slip::missing_blank_at_end, 1),
        with_slip("s3", 0, Slip::missing_blank_at_end, 1),
    };
    EXPECT_EQ(check::explain_again(results, check::english, 0),
              "\nWhat to explain again:\nprofile, 3 folders: s1, s2 and s3\n"
              "  A blank is missing at the end of line 1.\n");
    EXPECT_EQ(check::explain_again(results, check::portuguese, 0),
              "\nO que explicar de novo:\nprofile, 3 pastas: s1, s2 e s3\n"
              "  Falta um espaço no fim da linha 1.\n");
    EXPECT_EQ(check::explain_again({folder("s1")}, check::english, 0), "");
}

} // namespace
