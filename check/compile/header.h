// Precompiled standard headers, for GCC: when a source's first include is a standard header that
// is costly to read (<iostream>, <bits/stdc++.h>, ...), that header's precompiled form, made once
// with exactly the compile's flags, is kept in the cache, and its folder put first on the include
// path. GCC uses it only when it is valid for the source (no macro defined before it that it
// uses, the same flags), and else reads the real header: the verdicts, warnings and errors are
// the same either way.
#pragma once

#include "compile/cache.h"
#include "compile/compile.h"

#include <string>

namespace check {

// The header a source includes first, and on which line, when it is one worth precompiling;
// else an empty header.
struct FirstInclude {
    std::string header;
    int line = 0;
};
FirstInclude costly_first_include(const std::string &source);

// A header's precompiled form: the folder to put first on the include path, and the file it was
// made from, which the compiler's text names where it would name the source.
struct Precompiled {
    std::string folder;
    std::string made_from;
};

// The header's precompiled form for the job's compiler and flags: the kept one, or made once
// the run holds enough compiles that would use it (worth.h). An empty folder when there is
// none: a compiler other than GCC, a header that failed, one not worth making yet, or one that
// another compile is checking or making now, which this one does not wait for. For a compiler
// that runs as another user, the folder is one that user may read and not change.
Precompiled precompiled(const Compile &job, const std::string &identity, const std::string &header,
                        Cache &cache);

// The compiler's text as it is without the precompiled header: its include, line 1 of the file
// it was made from, is the source's own include.
void as_without(Run &run, const Precompiled &header, const std::string &source, int line);

} // namespace check
