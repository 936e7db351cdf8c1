// Runs each program as a process: its exact bytes, exit status and error stream.
#include "judge.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

extern char **environ;

namespace {

struct Program {
    const char *name;
    std::string_view output;
    std::size_t bytes;
};

// Written out by hand from what each program must print; never captured from a run.
constexpr Program programs[] = {
    {"profile",
     "Hello World! \n"
     "A idade de Telva e:15\n"
     "Ela possui a altura de:1.600000\n"
     "O seu tipo de sangue e:O\n",
     93},
    {"profile-const",
     "Hello World! \n"
     "A idade de Telva e: 15\n"
     "Ela possui a altura de: 1.6\n"
     "O seu tipo de sangue e: O\n"
     "Constante: 1",
     103},
    {"logic",
     "E:\n"
     "1 \n"
     "Ou:\n"
     "1 \n"
     "Nao:\n"
     "0\n",
     20},
    {"greeting", "Hello World", 11},
};

constexpr bool sizes_agree()
{
    for (const Program &p : programs) {
        if (p.output.size() != p.bytes) {
            return false;
        }
    }
    return true;
}
static_assert(sizes_agree(), "an expected output has a byte too many or too few");

void PrintTo(const Program &program, std::ostream *os)
{
    *os << program.name;
}

enum class Input { null, idle_pipe, terminal };
enum class Output { pipe, full, closed, broken_pipe };

struct Result {
    bool finished = false; // false: killed after the time bound
    int status = 0;        // as waitpid reports it
    std::string out;
    std::string err;
};

// Generous: a program that waits on its input must fail the test, not stall it.
constexpr auto time_bound = std::chrono::seconds(10);

// Where the programs are and how to start them, from the command line (see main).
struct Settings {
    std::string bin_dir = ".";
    std::vector<std::string> emulator; // the command that runs a cross-built program
    bool windows = false;              // .exe names, CR LF line ends, no SIGPIPE
    bool skip_missing = false;         // a learner's folder may hold only some of the programs
};
Settings settings;

std::string path_of(const Program &program)
{
    return settings.bin_dir + "/" + program.name + (settings.windows ? ".exe" : "");
}

// The text as the target's runtime writes it: a Windows runtime in text mode turns each line
// end into CR LF.
std::string as_written(std::string_view text)
{
    std::string written;
    for (char c : text) {
        if (c == '\n' && settings.windows) {
            written += '\r';
        }
        written += c;
    }
    return written;
}

std::string write_error(const Program &program, const std::string &reason)
{
    return as_written(std::string(program.name) + ": write error: " + reason + "\n");
}

// Skips the test, and says why, where the program is not there to be tested.
#define SKIP_IF_MISSING(program)                                                                   \
    if (settings.skip_missing && access(path_of(program).c_str(), F_OK) != 0) {                    \
        GTEST_SKIP() << "no " << (program).name << " in " << settings.bin_dir;                     \
    }

bool can_open_terminal()
{
    int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

// pipe2 is not everywhere (macOS): the flag is set on its own, before any child starts.
bool open_pipe(int (&fds)[2])
{
    if (pipe(fds) != 0) {
        return false;
    }
    return fcntl(fds[0], F_SETFD, FD_CLOEXEC) == 0 && fcntl(fds[1], F_SETFD, FD_CLOEXEC) == 0;
}

void close_open(std::initializer_list<int> fds)
{
    for (int fd : fds) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void drain(int &fd, std::string &into)
{
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

Result run(const Program &program, const std::vector<std::string> &args, Input input, Output output)
{
    Result result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    int terminal = -1;

    switch (input) {
    case Input::null:
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        break;
    case Input::idle_pipe:
        EXPECT_TRUE(open_pipe(in_pipe));
        posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
        break;
    case Input::terminal:
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(terminal, 0);
        EXPECT_EQ(fcntl(terminal, F_SETFD, FD_CLOEXEC), 0);
        EXPECT_EQ(grantpt(terminal), 0);
        EXPECT_EQ(unlockpt(terminal), 0);
        posix_spawn_file_actions_addopen(&actions, 0, ptsname(terminal), O_RDWR | O_NOCTTY, 0);
        break;
    }
    switch (output) {
    case Output::pipe:
    case Output::broken_pipe:
        EXPECT_TRUE(open_pipe(out_pipe));
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
        break;
    case Output::full:
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Output::closed:
        posix_spawn_file_actions_addclose(&actions, 1);
        break;
    }
    EXPECT_TRUE(open_pipe(err_pipe));
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    if (output == Output::broken_pipe) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }

    // The test runner may ignore SIGPIPE; the program must meet the platform's default.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> words = settings.emulator;
    words.push_back(path_of(program));
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const std::string &path = words.front();
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close_open({in_pipe[0], out_pipe[1], err_pipe[1]});
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(spawned);
        close_open({in_pipe[1], out_pipe[0], err_pipe[0], terminal});
        return result;
    }

    auto deadline = std::chrono::steady_clock::now() + time_bound;
    int out_fd = out_pipe[0];
    int err_fd = err_pipe[0];
    while (out_fd >= 0 || err_fd >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            break;
        }
        if (fds[0].revents != 0) {
            drain(out_fd, result.out);
        }
        if (fds[1].revents != 0) {
            drain(err_fd, result.err);
        }
    }
    result.finished = out_fd < 0 && err_fd < 0;
    if (!result.finished) {
        kill(pid, SIGKILL);
    }
    while (waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {
    }
    close_open({out_fd, err_fd, in_pipe[1], terminal});
    return result;
}

bool exited_with(const Result &result, int code)
{
    return result.finished && WIFEXITED(result.status) && WEXITSTATUS(result.status) == code;
}

// Every check of a run, each failure said as a learner can act on it: how the run ended, then
// its standard output, then its error stream.
void expect_ended(const Result &result, int code)
{
    if (!result.finished) {
        ADD_FAILURE() << "still running after " << time_bound.count()
                      << " s: does it read standard input?";
    } else if (WIFSIGNALED(result.status)) {
        ADD_FAILURE() << "killed by signal " << WTERMSIG(result.status) << " ("
                      << strsignal(WTERMSIG(result.status)) << ")";
    } else if (!exited_with(result, code)) {
        ADD_FAILURE() << "exited with status " << WEXITSTATUS(result.status) << ", not " << code;
    }
}

void expect_output(std::string_view expected, const Result &result)
{
    std::string difference = judge::explain(expected, result.out);
    if (!difference.empty()) {
        ADD_FAILURE() << "standard output: " << difference;
    }
}

void expect_error(std::string_view expected, const Result &result)
{
    if (expected.empty() && !result.err.empty()) {
        ADD_FAILURE() << "wrote to standard error: " << judge::visible(result.err);
    } else if (std::string difference = judge::explain(expected, result.err);
               !expected.empty() && !difference.empty()) {
        ADD_FAILURE() << "standard error: " << difference;
    }
}

std::string name_for(const char *text)
{
    std::string name(text);
    for (char &c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

// Whatever the arguments and whatever stands on standard input, the text is the same.
struct Start {
    const char *name;
    std::vector<std::string> args;
    Input input;
};

void PrintTo(const Start &start, std::ostream *os)
{
    *os << start.name;
}

const Start starts[] = {
    {"no_arguments", {}, Input::null},
    {"format_conversions", {"%s%n", "%d %f %c", "%%", "%999999999s"}, Input::null},
    {"empty_argument", {""}, Input::null},
    {"option_like", {"--help", "--version", "-n", "-", "--"}, Input::null},
    {"idle_pipe_stdin", {}, Input::idle_pipe},
    {"terminal_stdin", {}, Input::terminal},
};

class Writes : public testing::TestWithParam<std::tuple<Program, Start>> {};

TEST_P(Writes, ExactBytes)
{
    const auto &[program, start] = GetParam();
    SKIP_IF_MISSING(program);
    if (start.input == Input::terminal && !can_open_terminal()) {
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    }
    Result result = run(program, start.args, start.input, Output::pipe);
    expect_ended(result, 0);
    expect_output(as_written(program.output), result);
    expect_error("", result);
}

INSTANTIATE_TEST_SUITE_P(Programs, Writes,
                         testing::Combine(testing::ValuesIn(programs), testing::ValuesIn(starts)),
                         [](const auto &info) {
                             return name_for(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A write that does not arrive is reported once, with the system's reason, and status 1.
struct Loss {
    const char *name;
    Output output;
    int error;
};

void PrintTo(const Loss &loss, std::ostream *os)
{
    *os << loss.name;
}

const Loss losses[] = {
    {"full_device", Output::full, ENOSPC},
    {"closed_stdout", Output::closed, EBADF},
};

class LosesOutput : public testing::TestWithParam<std::tuple<Program, Loss>> {};

TEST_P(LosesOutput, ReportsWriteError)
{
    const auto &[program, loss] = GetParam();
    SKIP_IF_MISSING(program);
    if (loss.output == Output::full && access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full on this machine";
    }
    Result result = run(program, {}, Input::null, loss.output);
    expect_ended(result, 1);
    expect_error(write_error(program, std::strerror(loss.error)), result);
}

INSTANTIATE_TEST_SUITE_P(Programs, LosesOutput,
                         testing::Combine(testing::ValuesIn(programs), testing::ValuesIn(losses)),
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
    SKIP_IF_MISSING(program);
    Result result = run(program, {}, Input::null, Output::broken_pipe);
    if (settings.windows) {
        expect_ended(result, 1);
        std::string prefix = std::string(program.name) + ": write error: ";
        EXPECT_EQ(result.err.substr(0, prefix.size()), prefix);
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not one line: " << result.err;
        EXPECT_EQ(result.err.find("\r\n"), result.err.size() - 2) << "no CR LF: " << result.err;
    } else {
        EXPECT_TRUE(result.finished) << "still running after " << time_bound.count() << " s";
        EXPECT_TRUE(WIFSIGNALED(result.status) && WTERMSIG(result.status) == SIGPIPE)
            << "wait status " << result.status << ", not the end by SIGPIPE";
        expect_error("", result);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ReaderGone, testing::ValuesIn(programs),
                         [](const auto &info) { return name_for(info.param.name); });

constexpr const char usage[] =
    "usage: programs_test [GTEST-OPTION...] [--bin-dir=DIR] [--emulator=WORD...]\n"
    "                     [--target=windows] [--skip-missing] [--expected=PROGRAM]\n";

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
        } else if (arg == "--skip-missing") {
            settings.skip_missing = true;
        } else if (arg.rfind("--expected=", 0) == 0) {
            // The expected text alone, for the checks that compare a document with it.
            for (const Program &program : programs) {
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
