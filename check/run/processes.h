// What the system says of the processes a run left behind: read from /proc on Linux; elsewhere
// there is nothing to read, and a run's session and process group are all the runner ends.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace check {

// The children of this thread but `running`, `init` (its pid namespace's) and `server` (its run
// server), which last: what the thread's ended runs left behind.
std::vector<pid_t> orphans(pid_t running, pid_t init, pid_t server);

// Whether the process has ended, as /proc says, even where its parent cannot collect it yet (a
// process of its run that traces it holds it until it lets it go).
bool has_exited(pid_t pid);

// Whether a process other than `leader` is still running in its session: what a program that
// has just ended left behind.
bool session_lives_on(pid_t leader);

// A descriptor that becomes readable once the process has ended, where the system gives one;
// else -1. It is close-on-exec.
int open_end_descriptor(pid_t pid);

// Whether a pid namespace's init has no child: once the run's program has ended, that is none
// of the run's processes left in it. Not where its children cannot be read.
bool holds_only_itself(pid_t init);

// Whether a pid namespace's init has a child still running, not one that has just ended and
// waits for the init to collect it.
bool holds_a_living_process(pid_t init);

// The most memory the checker's own has held, in bytes, or more: a program started from it
// (by vfork, in this memory until its exec) has at least that in its ru_maxrss, from before its
// exec. The high-water mark of its memory on Linux; elsewhere its own ru_maxrss, which may hold
// its parent's from before its own exec.
std::uint64_t checker_high_water();

} // namespace check
