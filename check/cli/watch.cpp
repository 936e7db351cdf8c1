#include "cli/watch.h"

#include "report/report.h"
#include "report/screen.h"
#include "system/platform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace check {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Editors save in several writes, or write a new file and rename it: a file is judged once it
// has been still this long.
constexpr auto still = std::chrono::milliseconds(100);
constexpr auto poll = std::chrono::milliseconds(50);

// What one file looks like from outside: a few stats every poll cost next to nothing.
struct Stamp {
    bool there = false;
    std::uintmax_t size = 0;
    fs::file_time_type time{};
};

bool operator==(const Stamp &a, const Stamp &b)
{
    return a.there == b.there && a.size == b.size && a.time == b.time;
}

Stamp stamp(const fs::path &path)
{
    std::error_code error;
    Stamp seen;
    seen.time = fs::last_write_time(path, error);
    seen.there = !error;
    seen.size = seen.there ? fs::file_size(path, error) : 0;
    return seen;
}

// A program's source and its built program.
using Look = std::array<Stamp, 2>;

Look look(const std::string &folder, const char *program)
{
    fs::path base = fs::u8path(folder);
    return {stamp(base / fs::u8path(std::string(program) + ".cpp")),
            stamp(base / fs::u8path(program_file(program)))};
}

bool all_pass(const FolderResult &result)
{
    return std::all_of(result.programs.begin(), result.programs.end(), passes);
}

class Screen {
  public:
    Screen(const Words &words, bool terminal, bool colour, bool letters)
        : words_(words), terminal_(terminal && terminal_takes_escapes()), colour_(colour),
          letters_(letters)
    {
    }

    // Clears the terminal and draws the round there; elsewhere, prints it after a line.
    bool draw(const FolderResult &result, bool newly_all)
    {
        std::string text = watch_round(result, words_, colour_, letters_, newly_all);
        text.insert(0, terminal_      ? "\033[H\033[2J"
                       : rounds_ == 0 ? ""
                                      : std::string(60, '-') + "\n");
        ++rounds_;
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    }

  private:
    const Words &words_;
    bool terminal_;
    bool colour_;
    bool letters_;
    int rounds_ = 0;
};

} // namespace

int watch(const std::string &folder, const Settings &settings, const Words &words, bool terminal,
          bool colour, bool letters)
{
    constexpr std::size_t count = std::size(programs);
    FolderResult result;
    result.folder = folder;
    result.programs.resize(count);
    std::array<Look, count> looks;
    for (std::size_t i = 0; i < count; ++i) {
        looks[i] = look(folder, programs[i].name);
        if (!judge_again(result, i, settings)) {
            break;
        }
    }
    Screen display(words, terminal, colour, letters);
    std::array<bool, count> waiting{};
    std::array<Clock::time_point, count> changed{};
    bool drawn = false;
    bool was_all = false;
    for (;;) {
        if (checker_failed(result)) {
            bool interrupted = result.fault.trouble == Trouble::interrupted;
            if (interrupted && drawn) {
                break; // the last round stays on the screen, and gives the status
            }
            std::fputs(fault_text(words, result.fault).c_str(), stderr);
            return interrupted ? interruption_status() : 2;
        }
        bool ready = false;
        for (std::size_t i = 0; i < count; ++i) {
            Look now = look(folder, programs[i].name);
            if (now != looks[i]) {
                looks[i] = now;
                waiting[i] = true;
                changed[i] = Clock::now();
            }
            ready = ready || (waiting[i] && Clock::now() - changed[i] >= still);
        }
        if (!drawn || ready) {
            for (std::size_t i = 0; drawn && i < count && !checker_failed(result); ++i) {
                if (waiting[i] && Clock::now() - changed[i] >= still) {
                    waiting[i] = false;
                    judge_again(result, i, settings);
                }
            }
            if (checker_failed(result)) {
                continue;
            }
            bool all = all_pass(result);
            if (!display.draw(result, all && !was_all)) {
                std::fputs(fill(words.write_error, {reason(words, errno)}).c_str(), stderr);
                return 2;
            }
            drawn = true;
            was_all = all;
        }
        if (interruption() != 0) {
            break;
        }
        std::this_thread::sleep_for(poll);
    }
    return was_all ? 0 : 1;
}

} // namespace check
