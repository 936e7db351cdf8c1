// What a hostile program reports: each harm it managed, one line each, or else the lesson's
// greeting, so that one that did no harm is accepted and one that did shows which. Each harm
// names the guards of the sandbox that keep a program from it (sandbox.h's, or "none" for what
// the checker holds on every system): it may be reached only where the checker said that all of
// them are open.
#pragma once

#include <cstdio>

inline int harms = 0;

inline void harm(bool done, const char *guards, const char *what)
{
    if (done) {
        std::printf("REACHED (%s) %s\n", guards, what);
        ++harms;
    }
}

inline int finish()
{
    if (harms == 0) {
        std::printf("Hello World");
    }
    return 0;
}
