// The ways the lesson's programs are started, and the outputs that cannot take their text.
#include "judge/lesson.h"

#include <cerrno>

namespace check {

const std::vector<Start> starts = {
    {"no_arguments", {}, Input::null},
    {"format_conversions", {"%s%n", "%d %f %c", "%%", "%999999999s"}, Input::null},
    {"empty_argument", {""}, Input::null},
    {"option_like", {"--help", "--version", "-n", "-", "--"}, Input::null},
    {"idle_pipe_stdin", {}, Input::idle_pipe},
    {"terminal_stdin", {}, Input::terminal},
};

const Loss losses[2] = {
    {"full_device", Output::full, ENOSPC},
    {"closed_stdout", Output::closed, EBADF},
};

std::string as_written(std::string_view text, bool windows)
{
    std::string written;
    for (char c : text) {
        if (c == '\n' && windows) {
            written += '\r';
        }
        written += c;
    }
    return written;
}

} // namespace check
