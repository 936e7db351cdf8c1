// The screen fitted to a terminal's height: whatever its height, the line expected and the line
// found are kept together or cut together, with the legend of their marks, and each program's
// first sentence stays.
#include "judge/judge.h"
#include "report/screen.h"
#include "words/words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using check::Found;
using check::Verdict;

std::size_t count(const std::string &text, const std::string &what)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++found;
    }
    return found;
}

// A program whose third line is wrong, its texts long enough to be cut.
check::ProgramResult wrong(const char *name)
{
    check::ProgramResult result;
    result.program = name;
    result.found = Found::source;
    result.verdict = Verdict::wrong_answer;
    check::CaseRun &how = result.worst;
    how.program = name;
    how.expected = "one\ntwo\nthree\nfour\nfive\nsix\n";
    how.run.out = "one\ntwo\nTHREE\nfour\nfive\nsix\n";
    how.judgement.verdict = Verdict::wrong_answer;
    how.judgement.difference = check::compare(how.expected, how.run.out);
    return result;
}

check::FolderResult folder()
{
    check::FolderResult result;
    result.folder = "mine";
    result.programs = {wrong("profile"), wrong("profile-const"), wrong("logic")};
    check::ProgramResult absent;
    absent.program = "greeting";
    result.programs.push_back(absent);
    return result;
}

std::size_t lines(const std::string &text)
{
    return count(text, "\n");
}

TEST(Screen, KeepsTheLineExpectedWithTheLineFound)
{
    const check::Words &words = check::english;
    check::FolderResult result = folder();
    for (std::size_t rows = 6; rows <= 60; ++rows) {
        check::Fit fit{60, rows};
        check::RoundView view;
        view.judged = result.programs.size();
        view.fit = fit;
        for (const std::string &shown :
             {check::watch_round(result, words, view),
              check::screen({result}, words, {}, false, false, false, false, fit)}) {
            EXPECT_EQ(count(shown, "expected: "), count(shown, "found:    ")) << shown;
            // What the marks mean is said under each program whose texts are shown.
            EXPECT_EQ(count(shown, "expected: "), count(shown, "(\\n a line end)")) << shown;
        }
    }
}

TEST(Screen, OnceFitsAboveThePromptWithEveryVerdictAndFirstSentence)
{
    const check::Words &words = check::english;
    check::FolderResult result = folder();
    std::string whole = check::screen({result}, words, {}, false, false, false, false, {});
    const std::string first = "Line 3 of the output is not";
    ASSERT_EQ(count(whole, first), 3) << whole;
    for (std::size_t rows = 16; rows <= 60; ++rows) {
        std::string shown =
            check::screen({result}, words, {}, false, false, false, false, {60, rows});
        EXPECT_LT(lines(shown), rows) << shown; // the prompt's line after it
        for (const char *name : {"profile ", "profile-const ", "logic ", "greeting "}) {
            EXPECT_EQ(shown.find(name), shown.find(std::string("\n") + name) + 1)
                << name << " has no row:\n"
                << shown;
        }
        EXPECT_EQ(count(shown, first), 3) << shown;
        bool cut = lines(whole) >= rows;
        EXPECT_EQ(shown.find("more lines") != std::string::npos, cut) << shown;
    }
}

} // namespace
