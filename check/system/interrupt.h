// Being told to stop: the one state every run, and the checker's end, look at.
#pragma once

namespace check {

// From the first call on, an interruption (SIGINT, SIGTERM, SIGHUP; Ctrl+C, Ctrl+Break or the
// console closed on Windows) only sets a flag, which every run watches. A closed pipe does not
// end the checker (SIGPIPE is ignored), so that its write fails and is said.
void catch_interruptions();
// The signal that asked to stop, or 0; and the status to exit with for it.
int interruption();
int interruption_status();
// What the handlers call: the first signal is kept.
void interrupt(int signal);

} // namespace check
