// Only the lines that changed, each drawn over the old one, inside a synchronized update.
#include "cli/redraw.h"

#include "report/width.h"

#include <algorithm>

namespace check {
namespace {

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The cursor to a row, from 1, at its start.
std::string row(std::size_t number)
{
    return "\033[" + std::to_string(number) + "H";
}

} // namespace

std::string Redraw::to(const std::string &text, bool whole)
{
    std::vector<std::string> now = lines_of(text);
    std::string out = "\033[?2026h";
    if (whole || shown_.empty()) {
        out += "\033[H\033[2J";
        for (std::size_t i = 0; i < now.size(); ++i) {
            out += (i == 0 ? "" : "\n") + now[i];
        }
    } else {
        for (std::size_t i = 0; i < std::max(now.size(), shown_.size()); ++i) {
            if (i >= now.size()) {
                out += row(i + 1) + "\033[2K"; // a line the new round no longer has
            } else if (i >= shown_.size() || now[i] != shown_[i]) {
                out += row(i + 1) + now[i] + "\033[K";
            }
        }
        // The cursor after the last line, where the next line end goes when the watch ends.
        if (!now.empty()) {
            out += "\033[" + std::to_string(now.size()) + ";" +
                   std::to_string(width(now.back()) + 1) + "H";
        }
    }
    shown_ = std::move(now);
    return out + "\033[?2026l";
}

} // namespace check
