// A learner's watch: the folder polled for saved files, each program judged again once its
// file is still, and the screen redrawn each round.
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

// All four there and accepted: what a watch waits for, whatever --require says.
bool all_four_accepted(const FolderResult &result)
{
    return std::all_of(result.programs.begin(), result.programs.end(), passes);
}

// The four programs' files as last seen, and which of them changed and wait to be still.
class Changes {
  public:
    explicit Changes(const std::string &folder) : folder_(folder) {}

    // Notes how the program's files look now, just before it is judged.
    void seen(std::size_t index) { looks_[index] = look(folder_, programs[index].name); }

    // Notes each program whose files changed since; whether one has now been still long enough.
    bool poll()
    {
        bool ready = false;
        for (std::size_t i = 0; i < count; ++i) {
            Look now = look(folder_, programs[i].name);
            if (now != looks_[i]) {
                looks_[i] = now;
                waiting_[i] = true;
                changed_[i] = Clock::now();
            }
            ready = ready || (waiting_[i] && Clock::now() - changed_[i] >= still);
        }
        return ready;
    }

    // Whether the program changed and has been still since: then it waits no longer.
    bool settled(std::size_t index)
    {
        if (waiting_[index] && Clock::now() - changed_[index] >= still) {
            waiting_[index] = false;
            return true;
        }
        return false;
    }

    static constexpr std::size_t count = std::size(programs);

  private:
    const std::string &folder_;
    std::array<Look, count> looks_;
    std::array<bool, count> waiting_{};
    std::array<Clock::time_point, count> changed_{};
};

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

// The first round: each program judged as its files look then, until the checker fails.
FolderResult judge_first(const std::string &folder, Changes &changes, const Settings &settings)
{
    FolderResult result;
    result.folder = folder;
    result.programs.resize(Changes::count);
    for (std::size_t i = 0; i < Changes::count; ++i) {
        changes.seen(i);
        if (!judge_again(result, i, settings)) {
            break;
        }
    }
    return result;
}

// Judges again each program that changed and has been still since, until the checker fails.
void judge_settled(FolderResult &result, Changes &changes, const Settings &settings)
{
    for (std::size_t i = 0; i < Changes::count && !checker_failed(result); ++i) {
        if (changes.settled(i)) {
            judge_again(result, i, settings);
        }
    }
}

// Says why the watch ends before its time, and gives the status for it.
int give_up(const Words &words, const CheckerFault &fault)
{
    std::fputs(fault_text(words, fault).c_str(), stderr);
    return fault.trouble == Trouble::interrupted ? interruption_status() : 2;
}

int write_failed(const Words &words)
{
    std::fputs(fill(words.write_error, {reason(words, errno)}).c_str(), stderr);
    return 2;
}

} // namespace

int watch(const std::string &folder, const Settings &settings, const Words &words, bool terminal,
          bool colour, bool letters)
{
    Changes changes(folder);
    FolderResult result = judge_first(folder, changes, settings);
    Screen display(words, terminal, colour, letters);
    bool drawn = false;
    bool was_all = false;
    for (;;) {
        if (checker_failed(result)) {
            if (result.fault.trouble == Trouble::interrupted && drawn) {
                break; // the last round stays on the screen, and gives the status
            }
            return give_up(words, result.fault);
        }
        if (changes.poll() || !drawn) {
            if (drawn) {
                judge_settled(result, changes, settings);
            }
            if (checker_failed(result)) {
                continue;
            }
            bool all = all_four_accepted(result);
            if (!display.draw(result, all && !was_all)) {
                return write_failed(words);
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
