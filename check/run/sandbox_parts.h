// The sandbox's Linux parts, each in a file of its own: Landlock's ruleset and seccomp's filter.
#pragma once

#include "run/sandbox.h"

#include <string>
#include <vector>

namespace check {

// A Landlock ruleset for one run, kept by the thread for the next (not to be closed): its
// descriptor, or -1 with errno set.
int landlock_ruleset(Confinement confinement, const std::string &folder,
                     const std::vector<std::string> &command);
// In the child, once it may gain no privilege; the errno, or 0.
int landlock_enter(int ruleset);

// Whether the checker was built with libseccomp and the kernel takes filters.
bool seccomp_available();
// In the child, once it may gain no privilege: the filter for its confinement; the errno, or 0.
int seccomp_enter(Confinement confinement);

} // namespace check
