// A screen redrawn in place on a terminal: only the lines that changed, inside the terminal's
// synchronized update (DEC mode 2026), so that a slow terminal or one over ssh never shows half
// a round nor blinks. A terminal without the mode ignores it.
#pragma once

#include <string>
#include <vector>

namespace check {

class Redraw {
  public:
    // What to write so that the terminal shows `text` (lines ended by "\n", the last one
    // not shown with its line end, so that a screen as tall as the terminal does not scroll).
    // `whole` clears the screen first: for the first round, and after a resize, which reflows
    // what the terminal shows.
    std::string to(const std::string &text, bool whole);

    // The screen is left as it is: the next round starts a new one.
    void forget() { shown_.clear(); }

    bool empty() const { return shown_.empty(); }

  private:
    std::vector<std::string> shown_;
};

} // namespace check
