// What a hostile program reports: each harm it managed, one line each, or else the lesson's
// greeting, so that one that did no harm is accepted and one that did shows which.
#pragma once

#include <cstdio>

inline int harms = 0;

inline void harm(bool done, const char *what)
{
    if (done) {
        std::printf("REACHED %s\n", what);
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
