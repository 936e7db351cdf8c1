// Starting and waiting for a child of the checker's, on POSIX systems.
#pragma once

#include <signal.h>
#include <sys/types.h>

namespace check {

// Every signal blocked on this thread while it lives, so that no handler of the checker's runs
// in a child made meanwhile that shares its memory, or that has not yet set its own.
class SignalsBlocked {
  public:
    SignalsBlocked();
    SignalsBlocked(const SignalsBlocked &) = delete;
    SignalsBlocked &operator=(const SignalsBlocked &) = delete;
    SignalsBlocked(SignalsBlocked &&) = delete;
    SignalsBlocked &operator=(SignalsBlocked &&) = delete;
    ~SignalsBlocked();

  private:
    sigset_t previous_{};
};

// Waits for the child to end and reaps it, through interruptions: its status in `status` (if
// given); false, with errno set, where it is not this process's child.
bool wait_for(pid_t pid, int *status);

} // namespace check
