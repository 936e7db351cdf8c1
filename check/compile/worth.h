// Whether a standard header is worth precompiling in this run. Its form takes two or three
// compiles' time to make, and then saves most of each compile that uses it: it pays only for
// enough sources, and for more of them the more compile at once, since the compiles beside the
// one that makes it go on without it.
#pragma once

#include <string>
#include <vector>

namespace check {

// The run's sources, before any is compiled, and how many compiles run at once. Sources of the
// same bytes count once: they are compiled once.
void expect_sources(const std::vector<std::string> &paths, unsigned at_once);

// Counts a compile that would use the header, and says whether the run's compiles that would
// use it are now enough to make it: those expected, or those asked for so far (a watch's).
bool worth_making(const std::string &header);

} // namespace check
