// A class's table as it is judged, on a terminal: its head at once, each row as soon as it and
// every row above it are judged, and under them one line that says how far the run is (folders
// judged of all, the time so far, what is being checked), redrawn in place at most four times a
// second and gone at the end. Never on a pipe or a file, where the table comes whole at the end.
#pragma once

#include "intake/intake.h"
#include "judge/class.h"
#include "report/screen.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace check {

// The rows as they will be named, before anything is judged: each folder's names, how it was
// taken in, and the other folders whose sources are the same bytes.
std::vector<FolderResult> rows_named(const Intake &intake, const Settings &settings);

// Whether the terminal can draw the line: it takes escapes, and is not one that says it is dumb
// (TERM=dumb, as an editor's shell window sets it), where a line cannot be erased.
bool progress_drawable();

class ProgressTable final : public ClassProgress {
  public:
    ProgressTable(std::vector<FolderResult> named, const Words &words, const Grading &grading,
                  bool colour);
    ~ProgressTable() override; // the line, if it is still there, erased

    void start(); // the table's head and the line, at once
    // The rows judged in order, up to the first that is not; the line erased, the rows kept.
    void finish();

    void begun(std::size_t folder, std::size_t program) override;
    void ended(std::size_t folder, std::size_t program) override;
    void judged(std::size_t folder, const FolderResult &result) override;
    void tick() override;

  private:
    enum class Row { waiting, ready, failed };
    std::string rows_ready(); // under the lock
    std::string line() const; // under the lock
    void draw(bool now);

    std::mutex mutex_;
    std::vector<FolderResult> named_;
    const Words &words_;
    const Grading &grading_;
    bool colour_;
    TableLayout layout_;
    std::vector<std::string> rows_;
    std::vector<Row> state_;
    std::size_t shown_ = 0;                                    // rows printed, from the first
    std::size_t judged_ = 0;                                   // folders judged, in any order
    std::vector<std::pair<std::size_t, std::size_t>> running_; // folder and program, in order
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;
    std::size_t columns_ = 0; // the terminal's width now, which the line fits
    std::string said_;        // the line as it was last drawn
    bool on_screen_ = false;  // the line is there
};

} // namespace check
