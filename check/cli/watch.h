// Watches one learner's folder: judges it once, then, each time one of the four programs' files
// changes and has been still for a moment, judges that program again, alone, and redraws.
#pragma once

#include "judge/folder.h"
#include "words/words.h"

#include <string>

namespace check {

// Until the checker is stopped; returns the last round's status (0 all accepted, 1 not), or 2
// on a fault of the checker's own, which it has said.
int watch(const std::string &folder, const Settings &settings, const Words &words, bool terminal,
          bool colour, bool letters);

} // namespace check
