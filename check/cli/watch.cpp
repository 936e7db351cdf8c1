// A learner's watch: the folder polled for saved files, each program judged again once its
// file is still, and the screen redrawn each round, fitted to the terminal.
#include "cli/watch.h"

#include "cli/redraw.h"
#include "report/report.h"
#include "report/screen.h"
#include "system/interrupt.h"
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
constexpr std::size_t count = std::size(programs);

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

// A program's source and its built program; or, after the four, every other file's name, size
// and time, so that a file saved under a name that is not quite the program's is seen too.
struct Look {
    std::array<Stamp, 2> files;
    std::vector<std::string> others;
};

bool operator!=(const Look &a, const Look &b)
{
    return !(a.files == b.files) || a.others != b.others;
}

bool own_file(const std::string &name)
{
    return std::any_of(std::begin(programs), std::end(programs), [&](const Program &program) {
        return name == std::string(program.name) + ".cpp" || name == program_file(program.name);
    });
}

Look look(const std::string &folder, std::size_t index)
{
    fs::path base = fs::u8path(folder);
    Look seen;
    if (index < count) {
        std::string name = programs[index].name;
        seen.files = {stamp(base / fs::u8path(name + ".cpp")),
                      stamp(base / fs::u8path(program_file(name)))};
        return seen;
    }
    std::error_code error;
    for (fs::directory_iterator entry(base, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().u8string();
        if (!own_file(name)) {
            Stamp file = stamp(entry->path());
            seen.others.push_back(name + '\0' + std::to_string(file.size) + '\0' +
                                  std::to_string(file.time.time_since_epoch().count()));
        }
    }
    std::sort(seen.others.begin(), seen.others.end());
    return seen;
}

// All four there and accepted: what a watch waits for, whatever --require says.
bool all_four_accepted(const FolderResult &result)
{
    return std::all_of(result.programs.begin(), result.programs.end(), passes);
}

// The screen: on a terminal, each round replaces the last one, fitted to the terminal's size,
// its changed lines alone drawn again, and a line says which program is being judged;
// elsewhere each whole round follows a line.
class Screen {
  public:
    Screen(const Words &words, bool terminal, bool colour, bool letters)
        : words_(words), terminal_(terminal && terminal_takes_escapes())
    {
        view_.colour = colour;
        view_.letters = letters;
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;
    Screen(Screen &&) = delete;
    Screen &operator=(Screen &&) = delete;
    ~Screen() { close(); }

    // A round: `judged` programs have their verdict, and `checking` is being judged, if one is.
    // Unless `again`, a round the same as the last one is not drawn.
    bool draw(const FolderResult &result, std::size_t judged, const char *checking, bool again)
    {
        if (!terminal_ && (checking != nullptr || judged < count)) {
            return true; // a pipe gets whole rounds only
        }
        bool whole = judged == count && checking == nullptr;
        if (again || !whole) { // a round for other files alone changes no verdict that counts
            bool all = whole && all_four_accepted(result);
            view_.all_accepted = all;
            was_all_ = whole ? all : was_all_;
        }
        view_.judged = judged;
        view_.checking = checking;
        result_ = &result;
        return show(again);
    }

    // The last round again, fitted to the terminal's new size.
    bool resized() { return result_ == nullptr || !terminal_ || show(true); }

    // Whether the last whole round had every program accepted.
    bool all_accepted() const { return was_all_; }

    // On a terminal, the screen's last line is left without its line end, so that a screen as
    // tall as the terminal does not scroll: it gets one at the end.
    void close()
    {
        if (terminal_ && !redraw_.empty()) {
            redraw_.forget();
            std::fputs("\n", stdout);
            std::fflush(stdout);
        }
    }

  private:
    bool show(bool again)
    {
        std::size_t columns = 0;
        std::size_t rows = 0;
        view_.fit = terminal_ && terminal_size(columns, rows) ? Fit{columns, rows} : Fit{};
        std::string text = watch_round(*result_, words_, view_);
        if (!again && text == text_) {
            return true;
        }
        text_ = text;
        bool other_size =
            view_.fit.columns != drawn_fit_.columns || view_.fit.rows != drawn_fit_.rows;
        drawn_fit_ = view_.fit;
        if (terminal_) {
            text = redraw_.to(text, other_size);
        } else {
            text.insert(0, rounds_ == 0 ? "" : std::string(60, '-') + "\n");
        }
        ++rounds_;
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    }

    const Words &words_;
    bool terminal_;
    RoundView view_;
    bool was_all_ = false;
    const FolderResult *result_ = nullptr;
    std::string text_; // the last round drawn
    Redraw redraw_;
    Fit drawn_fit_;
    int rounds_ = 0;
};

// Which of the folder's files have changed, and since when; the four programs', then the rest.
class Changes {
  public:
    explicit Changes(std::string folder) : folder_(std::move(folder))
    {
        for (std::size_t i = 0; i <= count; ++i) {
            looks_[i] = look(folder_, i);
        }
    }

    // Looks again; whether any file that changed has been still long enough.
    bool ready()
    {
        bool any = false;
        for (std::size_t i = 0; i <= count; ++i) {
            Look now = look(folder_, i);
            if (now != looks_[i]) {
                looks_[i] = std::move(now);
                waiting_[i] = true;
                changed_[i] = Clock::now();
            }
            any = any || ready(i);
        }
        return any;
    }

    // Whether the program's files (or, at `count`, the other files) changed and are still now;
    // and that they are taken.
    bool take(std::size_t index)
    {
        bool taken = ready(index);
        waiting_[index] = waiting_[index] && !taken;
        return taken;
    }

  private:
    bool ready(std::size_t i) const { return waiting_[i] && Clock::now() - changed_[i] >= still; }

    std::string folder_;
    std::array<Look, count + 1> looks_;
    std::array<bool, count + 1> waiting_{};
    std::array<Clock::time_point, count + 1> changed_{};
};

// What a round for the files that changed did.
struct Round {
    bool own = false;              // a program's own files changed
    const char *stopped = nullptr; // the program judged when the checker failed or was stopped
};

// The round for the files that changed: each program whose files did, with a line while it is
// judged; and, when another file changed, each program not there, as that file may be meant
// for it.
Round judge_changes(Changes &changes, FolderResult &result, Screen &screen,
                    const Settings &settings, bool &drawn)
{
    Round round;
    bool others = changes.take(count);
    for (std::size_t i = 0; i < count; ++i) {
        bool own = changes.take(i);
        if (!own && !(others && result.programs[i].found == Found::nothing)) {
            continue;
        }
        round.own = round.own || own;
        if (own) {
            drawn = screen.draw(result, count, programs[i].name, true) && drawn;
        }
        if (!judge_again(result, i, settings)) {
            round.stopped = programs[i].name;
            break;
        }
    }
    return round;
}

// How the watch ends on the checker's own fault, or on being stopped while it judged.
int ended(const FolderResult &result, const char *judging, Screen &screen, const Words &words)
{
    screen.close();
    if (result.fault.trouble == Trouble::interrupted) {
        std::fputs(fill(words.watch_stopped, {judging}).c_str(), stderr);
        return 1; // the program judged then is not accepted
    }
    std::fputs(fault_text(words, result.fault).c_str(), stderr);
    return 2;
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
    FolderResult result;
    result.folder = folder;
    result.programs.resize(count);
    Screen screen(words, terminal, colour, letters);
    Changes changes(folder);
    terminal_resized();
    for (std::size_t i = 0; i < count; ++i) { // the first round, a program at a time
        if (!screen.draw(result, i, programs[i].name, true)) {
            return write_failed(words);
        }
        if (!judge_again(result, i, settings)) {
            return ended(result, programs[i].name, screen, words);
        }
    }
    if (!screen.draw(result, count, nullptr, true)) {
        return write_failed(words);
    }
    for (;;) {
        std::this_thread::sleep_for(poll);
        if (interruption() != 0) {
            break;
        }
        bool drawn = true;
        if (changes.ready()) {
            Round round = judge_changes(changes, result, screen, settings, drawn);
            if (round.stopped != nullptr) {
                return ended(result, round.stopped, screen, words);
            }
            drawn = screen.draw(result, count, nullptr, round.own) && drawn;
        } else if (terminal_resized()) {
            drawn = screen.resized();
        }
        if (!drawn) {
            return write_failed(words);
        }
    }
    return screen.all_accepted() ? 0 : 1;
}

} // namespace check
