// A learner's program built from its source, once: a source of the same bytes, for the same
// compiler and flags, is compiled once in a run (a second one waits for the first), and, with the
// cache, once across runs. The compiler's text and warnings, and a compile error, come back as the
// compile gave them.
#pragma once

#include "compile/compile.h"

namespace check {

// Builds the job's program, or copies it into the job's folder from a compile before; returns
// the compiler's run as it was.
Run build(const Compile &job, bool cached);

} // namespace check
