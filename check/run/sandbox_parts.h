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
// On a thread of the checker's that starts programs, once its namespaces are made: the filter
// that every program it starts keeps. The errno, or 0; the same for each call.
int seccomp_enter_thread();
// In the child, once it may gain no privilege: the filter for its confinement, over the
// thread's; the errno, or 0.
int seccomp_enter(Confinement confinement);

} // namespace check
