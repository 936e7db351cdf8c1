// A helper process of the checker's on Linux, which makes what a thread's runs will enter (their
// namespaces, the init of their pid namespace, their mount namespace) and ends.
#pragma once

namespace check {

// What a helper shares with the checker. Chosen by what it makes: each kind is the least that
// lets the checker have it.
enum class Shares {
    // Nothing: a copy of the checker's memory and descriptors, as fork makes, for a helper that
    // changes what would be the checker's too in shared memory (making itself dumpable), and
    // sends back what it makes over a socket.
    nothing,
    // The checker's descriptor table, in a copy of its memory: what the helper opens is the
    // checker's, and nothing it changes in memory is.
    descriptors,
    // The checker's memory and descriptor table, with the checker stopped until the helper
    // ends (as vfork): a helper that writes what it made into the caller's `argument`. It runs
    // on a stack of its own.
    everything,
};

// Runs `body(argument)` in a helper, made with every signal blocked (no handler of the
// checker's runs there) by a bare clone (none of the C library's fork handlers: the helper makes
// system calls only), and waits through interruptions until it has ended. Returns 0 where `body`
// returned 0; else the errno it returned as its status, ECHILD where it ended otherwise, or the
// errno of the clone that failed.
int run_helper(int (*body)(void *), void *argument, Shares shares);

} // namespace check
