// The child of a run, between vfork and exec: what it is given, and its steps.
#pragma once

#include "sandbox/sandbox.h"
#include "sandbox/served.h"

#include <sys/resource.h>

#include <utility>
#include <vector>

namespace check {

// All a child needs, made before vfork: between vfork and exec it may only make system calls.
struct Setup {
    const char *path;
    char *const *argv;
    char *const *envp;
    const char *folder;
    int in, out, err, report;
    const std::vector<int> *to_reset; // the signals whose handling exec would keep, or is ours
    const std::vector<std::pair<int, rlimit>> *limits;
    int most_descriptors; // to close, where close_range is missing
    const Confined *confined;
    volatile int *started; // the program's pid and its init's, where it has a pid namespace; and
                           // a word its exec clears
};

// In the child of vfork: its steps to the program's exec. A step that fails sends its errno
// back through `report`, whose end closes on a successful exec. It ends here once the program's
// process is made elsewhere (in the thread's pid namespace), or once it, which was to be that
// process, failed.
[[noreturn]] void start_child(const Setup &setup);

// In a thread's run server's child: the program's steps from its session on (served.h).
void start_served_child(const ServedRun &run);

} // namespace check
