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

TEST(Groups, ResultsWrittenOutAreAGroupAndOnlyMissingComesLast)
{
    check::FolderResult written = folder("s1");
    written.programs[2].fixed_results = true; // accepted: the run's text is right
    check::FolderResult also = folder("s2");
    also.programs[2].fixed_results = true;
    std::vector<check::FolderResult> results = {with_verdict("s0", 0, Verdict::missing), written,
                                                also, with_verdict("s3", 3, Verdict::runtime_error),
                                                with_verdict("s4", 0, Verdict::missing)};
    EXPECT_EQ(seen(results), (std::vector<Seen>{{2, Finding::fixed_results, {1, 2}},
                                                {3, Finding::verdict, {3}},
                                                {0, Finding::verdict, {0, 4}}}));
    std::string said = check::explain_again(results, check::portuguese, 0);
    EXPECT_NE(said.find("logic, 2 pastas: s1 e s2\n  O logic escreve os resultados prontos"),
              std::string::npos)
        << said;
    // With --strict the run's right text is a wrong answer for that alone: one group.
    check::FolderResult strict = with_verdict("s1", 2, Verdict::wrong_answer);
    strict.programs[2].fixed_results = true;
    strict.programs[2].worst.judgement.verdict = Verdict::accepted;
    EXPECT_EQ(seen({strict}), (std::vector<Seen>{{2, Finding::fixed_results, {0}}}));
    EXPECT_LT(said.find("greeting"), said.find("profile, 2 pastas: s0 e s4\n  Veredito: ")) << said;
}

// A time limit's group says what the details say first, as the run ended.
TEST(Groups, ATimeLimitSaysTheTutorsSentence)
{
    struct Case {
        check::End end;
        check::Input input;
        const char *english;
    };
    for (const Case &one :
         {Case{check::End::cpu_limit, check::Input::null, "It used all the CPU time it was given"},
          Case{check::End::timed_out, check::Input::null, "It had nothing to read"},
          Case{check::End::timed_out, check::Input::terminal, "waiting"}}) {
        check::FolderResult result = with_verdict("s1", 1, Verdict::time_limit);
        result.programs[1].worst.run.end = one.end;
        result.programs[1].worst.input = one.input;
        std::string said = check::explain_again({result}, check::english, 0);
        std::string details = check::english.*check::groups_of({result})[0].tutor;
        EXPECT_NE(said.find("\n  " + details + "\n"), std::string::npos) << said;
        EXPECT_NE(details.find(one.english), std::string::npos) << details;
        EXPECT_EQ(said.find("Verdict"), std::string::npos) << said;
    }
}

} // namespace
