// Who the compiler is, for the compile cache's key: the file it runs, resolved through PATH and
// links, its size and time, and what it says of its version. Asked once a run.
#pragma once

#include <string>
#include <vector>

namespace check {

// Empty when the compiler cannot be found or run: then nothing of it is kept.
std::string compiler_identity(const std::vector<std::string> &compiler);

} // namespace check
