// The class's table drawn as it is judged, with a line under it that says how far it is.
#include "cli/progress.h"

#include "base/text.h"
#include "judge/lesson.h"
#include "report/width.h"
#include "system/platform.h"
#include "words/teacher_words.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace check {
namespace {

constexpr auto redraw = std::chrono::milliseconds(250); // at most four times a second

// The line cut to the terminal's width, less a column, so that it never wraps: a line that
// wrapped could not be erased in place.
std::string cut(const std::string &text, std::size_t columns)
{
    if (columns < 2 || width(text) < columns) {
        return text;
    }
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = 1;
        while (at + size < text.size() &&
               (static_cast<unsigned char>(text[at + size]) & 0xC0) == 0x80) {
            ++size;
        }
        if (width(kept + text.substr(at, size)) >= columns) {
            break;
        }
        kept += text.substr(at, size);
        at += size;
    }
    return kept;
}

void write(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

constexpr const char *erase = "\r\033[K";

} // namespace

bool progress_drawable()
{
    const char *term = std::getenv("TERM");
    return terminal_takes_escapes() && (term == nullptr || std::string_view(term) != "dumb");
}

std::vector<FolderResult> rows_named(const Intake &intake, const Settings &settings)
{
    std::vector<FolderResult> named;
    for (const HandIn &hand_in : intake.hand_ins) {
        FolderResult result = unjudged_folder(hand_in.folder, settings);
        for (ProgramResult &program : result.programs) {
            std::error_code error;
            std::uintmax_t size = std::filesystem::file_size(
                std::filesystem::u8path(hand_in.folder + "/" + program.program + ".cpp"), error);
            // Refused, as its compile will refuse it, and so never read for its likes.
            program.refused_size =
                program.found == Found::source && !error && size > largest_source ? size : 0;
        }
        name_result(hand_in, result);
        named.push_back(std::move(result));
    }
    mark_identical(named, intake.hand_ins);
    return named;
}

ProgressTable::ProgressTable(std::vector<FolderResult> named, const Words &words,
                             const Grading &grading, bool colour)
    : named_(std::move(named)), words_(words), grading_(grading), colour_(colour),
      rows_(named_.size()), state_(named_.size(), Row::waiting)
{
    std::size_t columns = 0;
    std::size_t lines = 0;
    terminal_size(columns, lines);
    layout_ = table_layout(named_, words, grading, columns);
    columns_ = columns;
}

ProgressTable::~ProgressTable()
{
    if (on_screen_) {
        write(erase);
    }
}

void ProgressTable::start()
{
    std::lock_guard<std::mutex> lock(mutex_);
    start_ = std::chrono::steady_clock::now();
    drawn_ = start_;
    said_ = line();
    write(table_top(words_, layout_) + said_);
    on_screen_ = true;
}

void ProgressTable::finish()
{
    std::lock_guard<std::mutex> lock(mutex_);
    write(std::string(on_screen_ ? erase : "") + rows_ready());
    on_screen_ = false;
}

void ProgressTable::begun(std::size_t folder, std::size_t program)
{
    std::lock_guard<std::mutex> lock(mutex_);
    running_.emplace_back(folder, program);
}

void ProgressTable::ended(std::size_t folder, std::size_t program)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto at = std::find(running_.begin(), running_.end(), std::make_pair(folder, program));
    if (at != running_.end()) {
        running_.erase(at);
    }
}

void ProgressTable::judged(std::size_t folder, const FolderResult &result)
{
    FolderResult shown = result;
    name_like(named_[folder], shown); // read only, by every thread
    bool failed = checker_failed(result);
    std::string lines = failed ? "" : table_row_lines(shown, words_, grading_, layout_, colour_);
    std::lock_guard<std::mutex> lock(mutex_);
    rows_[folder] = std::move(lines);
    state_[folder] = failed ? Row::failed : Row::ready;
    ++judged_;
}

void ProgressTable::tick()
{
    draw(false);
}

std::string ProgressTable::rows_ready()
{
    std::string text;
    while (shown_ < rows_.size() && state_[shown_] == Row::ready) {
        text += rows_[shown_];
        rows_[shown_++].clear();
    }
    return text;
}

std::string ProgressTable::line() const
{
    const TeacherWords &said = teacher_words(words_);
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count();
    std::string judged = std::to_string(judged_);
    std::string all = std::to_string(named_.size());
    std::string so_far = std::to_string(seconds);
    if (running_.empty()) {
        return cut(fill(said.progress_idle, {judged, all, so_far}), columns_);
    }
    auto [folder, program] = running_.front(); // the one that has run longest
    const ProgramResult &judging = named_[folder].programs[program];
    std::string what = printable(shown_name(named_[folder])) + " (" + judging.program +
                       (judging.found == Found::source ? ".cpp" : "") + ")";
    return cut(fill(said.progress, {judged, all, so_far, what}), columns_);
}

void ProgressTable::draw(bool now)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto time = std::chrono::steady_clock::now();
    if (!on_screen_ || (!now && time - drawn_ < redraw)) {
        return;
    }
    drawn_ = time;
    if (terminal_resized()) {
        std::size_t lines = 0;
        terminal_size(columns_, lines);
    }
    std::string rows = rows_ready();
    std::string now_said = line();
    if (!rows.empty() || now_said != said_) { // else the same line again
        write(erase + rows + now_said);
        said_ = now_said;
    }
}

} // namespace check
