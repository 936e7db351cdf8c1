// Where a command is looked for.
#pragma once

#include <string>
#include <vector>

namespace check {

// Where a command with no folder in its name is found: in the folders of PATH (parted by
// `separator`), in order, never an empty one, which would mean the current folder, a learner's.
std::vector<std::string> path_candidates(const std::string &path, char separator,
                                         const std::string &name);

} // namespace check
