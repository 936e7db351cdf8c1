// What every probe of the Windows sandbox says: the greeting where what it tried was refused,
// as a learner's greeting is judged accepted; else what it managed, which is judged wrong.
// Each is built by probes.ps1, on a real Windows, with the file `-include`d that gives its
// target.
#pragma once

#include <cstdio>

inline int refused()
{
    std::printf("Hello World");
    return 0;
}

inline int managed(const char *what)
{
    std::printf("Hello World, and it %s", what);
    return 0;
}
