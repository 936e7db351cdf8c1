// Runs each program as a process, through the checker's runner and judge: its exact bytes, exit
// status and error stream, in every way the checker starts it.
#include "base/text.h"
#include "judge/judge.h"
#include "judge/lesson.h"
#include "report/report.h"
#include "run/run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// Test names for the table's rows, found by gtest next to their types.
namespace check {
void PrintTo(const Program &program, std::ostream *os)
{
    *os << program.name;
}
void PrintTo(const Start &start, std::ostream *os)
{
    *os << start.name;
}
void PrintTo(const Loss &loss, std::ostream *os)
{
    *os << loss.name;
}
} // namespace check

namespace {

using check::Input;
using check::Output;
using check::Program;

// Generous: a program that waits on its input must fail the test, not stall it, even when it
// runs under an emulator on a busy machine, where a run of some 50 ms under Wine was seen to take
// over 2 s.
constexpr double time_bound = 30;

// Where the programs are and how to start them, from the command line (see main).
struct Settings {
    std::string bin_dir = ".";
    std::vector<std::string> emulator; // the command that runs a cross-built program
    bool windows = false;              // .exe names, CR LF line ends, no SIGPIPE
    bool memory_limit = true;          // off where an emulator or the sanitizers reserve more
};
Settings settings;

std::string as_written(std::string_view text)
{
    return check::as_written(text, settings.windows);
}

check::Run run(const Program &program, const std::vector<std::string> &args, Input input,
               Output output)
{
    check::Launch launch;
    launch.command = settings.emulator;
    launch.command.push_back(settings.bin_dir + "/" + program.name +
                             (settings.windows ? ".exe" : ""));
    launch.command.insert(launch.command.end(), args.begin(), args.end());
    launch.input = input;
    launch.output = output;
    launch.limits.seconds = time_bound;
    if (!settings.memory_limit) {
        launch.limits.memory_bytes = 0;
    }
    if (settings.windows && !settings.emulator.empty()) {
        // Wine writes its server's folder and talks to it through a socket, which the sandbox
        // refuses: it runs, as a trusted tool, without one.
        launch.confinement = check::Confinement::none;
    }
    return check::execute(launch);
}

std::string name_for(const char *text)
{
    std::string name(text);
    for (char &c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

class Writes : public testing::TestWithParam<std::tuple<Program, check::Start>> {};

// The checker's own verdict, in its own words: anything but accepted fails.
TEST_P(Writes, ExactBytes)
{
    const auto &[program, start] = GetParam();
    if (!check::available(start.input)) {
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    }
    check::CaseRun how{
        program.name, start.args, start.input, Output::pipe, as_written(program.output),
        time_bound,   {},         {}};
    how.run = run(program, start.args, start.input, Output::pipe);
    how.judgement = check::judge_start(how.expected, how.run);
    EXPECT_EQ(how.judgement.verdict, check::Verdict::accepted)
        << check::details(check::english, how);
}

INSTANTIATE_TEST_SUITE_P(Programs, Writes,
                         testing::Combine(testing::ValuesIn(check::programs),
                                          testing::ValuesIn(check::starts)),
                         [](const auto &info) {
                             return name_for(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class LosesOutput : public testing::TestWithParam<std::tuple<Program, check::Loss>> {};

// A write that does not arrive is reported once, with the system's reason, and status 1.
TEST_P(LosesOutput, ReportsWriteError)
{
    const auto &[program, loss] = GetParam();
    if (!check::available(loss.output)) {
        GTEST_SKIP() << "no /dev/full on this machine";
    }
    check::CaseRun how{program.name, {}, Input::null, loss.output, "", time_bound, {}, {}};
    how.run = run(program, {}, Input::null, loss.output);
    how.judgement = check::judge_loss(how.run, true);
    const check::Run &result = how.run;
    EXPECT_TRUE(result.end == check::End::exited && result.code == 1)
        << check::summary(check::english, how);
    std::string line = as_written(std::string(program.name) +
                                  ": write error: " + std::strerror(loss.error) + "\n");
    EXPECT_EQ(check::visible(result.err), check::visible(line));
}

INSTANTIATE_TEST_SUITE_P(Programs, LosesOutput,
                         testing::Combine(testing::ValuesIn(check::programs),
                                          testing::ValuesIn(check::losses)),
                         [](const auto &info) {
                             return name_for(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A reader that went away ends the program by SIGPIPE, silently, as for any filter. Windows has
// no such signal: there the write fails, with a reason that is the runtime's own.
class ReaderGone : public testing::TestWithParam<Program> {};

TEST_P(ReaderGone, EndsTheProgram)
{
    const Program &program = GetParam();
    check::Run result = run(program, {}, Input::null, Output::broken_pipe);
    if (settings.windows) {
        EXPECT_TRUE(result.end == check::End::exited && result.code == 1);
        std::string prefix = std::string(program.name) + ": write error: ";
        EXPECT_EQ(result.err.substr(0, prefix.size()), prefix);
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not one line: " << result.err;
        EXPECT_EQ(result.err.find("\r\n"), result.err.size() - 2) << "no CR LF: " << result.err;
    } else {
        EXPECT_TRUE(result.end == check::End::signalled && result.code == SIGPIPE)
            << "ended as " << static_cast<int>(result.end) << " with " << result.code
            << ", not by SIGPIPE";
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ReaderGone, testing::ValuesIn(check::programs),
                         [](const auto &info) { return name_for(info.param.name); });

constexpr const char usage[] =
    "usage: programs_test [GTEST-OPTION...] [--bin-dir=DIR] [--emulator=WORD...]\n"
    "                     [--target=windows] [--no-memory-limit] [--expected=PROGRAM]\n";

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view option) { return arg.substr(option.size()); };
        if (arg.rfind("--bin-dir=", 0) == 0) {
            settings.bin_dir = value("--bin-dir=");
        } else if (arg.rfind("--emulator=", 0) == 0) {
            settings.emulator.emplace_back(value("--emulator="));
        } else if (arg == "--target=windows") {
            settings.windows = true;
        } else if (arg == "--no-memory-limit") {
            settings.memory_limit = false;
        } else if (arg.rfind("--expected=", 0) == 0) {
            // The expected text alone, for the checks that compare a document with it.
            for (const Program &program : check::programs) {
                if (value("--expected=") == program.name) {
                    std::fwrite(program.output.data(), 1, program.output.size(), stdout);
                    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
                }
            }
            std::fprintf(stderr, "programs_test: no program %s\n", argv[i]);
            return 2;
        } else {
            std::fprintf(stderr, "programs_test: unknown option %s\n%s", argv[i], usage);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
