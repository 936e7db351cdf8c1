// What the Linux sandbox's files share: the unprivileged user, the namespaces of a thread (its
// user, network and IPC namespaces; its pid namespace and that namespace's init; its mount
// namespace) and the probes of what the kernel gives. Each is made by the parent before a run;
// the child only enters them (child_linux.cpp).
#pragma once

#include "sandbox/sandbox_parts.h"
#include "sandbox/served.h"
#include "system/fd.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace check {

// The unprivileged user a root checker's children become.
constexpr uid_t other_user = 65534;

bool is_root();

// Writes the text to the file; false with errno set. System calls only.
bool write_file(const char *path, const char *text);

// other_user_linux.cpp: the file as the other user reaches it, itself or a copy of root's that
// it may read and run; empty, with errno set, when no copy could be made.
std::string reachable(const std::string &path);

// namespaces_linux.cpp: a user, network and IPC namespace that the runs of one thread enter in
// turn: making them for each run would cost more than the run (a network namespace most), and
// the runs of one thread never overlap, each ending all it started.
constexpr int namespace_kinds = 3;
extern const int namespace_flags[namespace_kinds]; // setns's, in the order of fds()

class Namespaces {
  public:
    Namespaces() : error_(make()) {}
    Namespaces(const Namespaces &) = delete;
    Namespaces &operator=(const Namespaces &) = delete;
    Namespaces(Namespaces &&) = delete;
    Namespaces &operator=(Namespaces &&) = delete;
    ~Namespaces() = default;
    int error() const { return error_; }
    const Fd *fds() const { return fds_; } // the user namespace first

  private:
    int make();

    Fd fds_[namespace_kinds];
    int error_ = 0;
};

// The thread's, made at its first call.
const Namespaces &namespaces();

// pids_linux.cpp: a pid namespace for the runs of one thread, below an init (pid 1 there),
// which takes what the runs' processes leave behind and, on the thread's word, ends every process
// of the namespace but itself and answers once none is left. Made once a thread, as its other
// namespaces are: a pid namespace for each run would cost more than the rest of the sandbox
// together (the kernel mounts a /proc of its own for each). Where `served`, by the thread's run
// server (served_linux.cpp), which then starts the thread's programs there; else, or where no
// server may be started, by a helper of the checker's. The init ends with its thread, and the
// kernel then ends whatever the namespace still holds.
class ThreadPids {
  public:
    // `bound`: whether the init bounds its namespace's pids, where the kernel lets it.
    ThreadPids(const Namespaces &made, bool bound, bool served = false)
        : error_(make(made, bound, served))
    {
    }
    ThreadPids(const ThreadPids &) = delete;
    ThreadPids &operator=(const ThreadPids &) = delete;
    ThreadPids(ThreadPids &&) = delete;
    ThreadPids &operator=(ThreadPids &&) = delete;
    ~ThreadPids();

    int error() const { return error_; }
    int fd() const { return namespace_.get(); }
    pid_t init() const { return init_; }
    bool bounded() const { return bounded_; }

    // Ends every process of the namespace but its init, and waits until none is left; false
    // where the init has gone (and the kernel ends them all with it), which makes it broken.
    bool clear();

    // Whether its init has gone, or is going, without reaping it (a namespace whose init has
    // gone takes no process), or its server has: the thread's next run needs another.
    bool broken() const;
    // Whether its init has gone, or is going.
    bool init_gone() const;

    // Its run server's pid, or -1 for none.
    pid_t server() const { return server_; }
    // Starts a program through its server, in `mounts` (or the server's mount namespace, for
    // -1) and within `ruleset` (or none, for -1): the program's pid, or -1 with errno set;
    // `memory_before` gets the most memory its process held before its exec.
    pid_t start(const ServedRun &run, int mounts, int ruleset, std::uint64_t &memory_before);
    // The listener of its server's filter, on which its programs' calls that may write come,
    // or -1 where they are not watched.
    int listener() const { return listener_.get(); }

  private:
    int make(const Namespaces &made, bool bound, bool served);
    // The namespace and its init made by a run server: 0, or the errno, with nothing kept.
    int make_served(const Namespaces &made, bool bound);
    // Its first words to a server just started, and the server's answer: 0, or the errno, with
    // nothing kept.
    int greet_server(bool bound);
    // The pipes to its init, the thread's ends kept here: 0, or the errno.
    int open_init_pipes(Fd &init_requests, Fd &init_answers);
    // The init's first answer: whether it bounded its namespace's pids.
    int first_answer();
    // Ends its server and its init, and keeps nothing.
    void forget();
    void end_server();

    Fd namespace_;
    pid_t init_ = -1;
    Fd requests_; // the thread's ends
    Fd answers_;
    pid_t server_ = -1;
    Fd server_socket_;
    Fd listener_;
    bool bounded_ = false;
    bool broken_ = false;
    int error_ = 0;
};

// In the init, pid 1 of a thread's pid namespace, on its two pipes' ends (which it keeps, and
// no other descriptor): its loop, until the thread closes its end.
[[noreturn]] void run_init(int requests, int answers, bool bound);

// The thread's, none until a run makes it.
std::unique_ptr<ThreadPids> &thread_pids();

// The most pids a thread's pid namespace may hold, where the kernel bounds each namespace's own.
constexpr int most_pids = 1024;

// In an init, first: blanks its copy of the checker's command line, which protect_checker
// found (a run may read its init's /proc/1/cmdline). System calls only.
void blank_command_line();

// kept_mounts_linux.cpp: the thread's mount namespace, kept for its next runs that show the
// same paths.
class KeptMounts {
  public:
    KeptMounts() = default;
    KeptMounts(const KeptMounts &) = delete;
    KeptMounts &operator=(const KeptMounts &) = delete;
    KeptMounts(KeptMounts &&) = delete;
    KeptMounts &operator=(KeptMounts &&) = delete;
    ~KeptMounts() { forget(); }

    // Its descriptor for such a run, or -1 with errno set.
    // `pids`: the pid namespace whose /proc it shows, or -1 for the machine's.
    int get(int user, int pids, Confinement confinement, const std::string &folder,
            const std::vector<std::string> &command);

    // The program's folder it holds in memory, or -1.
    int own_root() const { return made_.own_root.get(); }
    // Its own /proc, or -1.
    int proc_root() const { return made_.proc_root.get(); }

    // Forgets the namespace, whose folder a run changed: the next run gets another.
    void forget() { keep({}, "", {}); }

  private:
    void keep(std::vector<std::string> shown, std::string own, MountsMade made);

    std::vector<std::string> asked_;
    std::vector<std::string> shown_;
    std::string own_;
    MountsMade made_;
};

KeptMounts &kept_mounts(); // the thread's

// probes_linux.cpp: whether the kernel gives each, probed once by making one.
bool namespaces_available();
bool mounts_available();
// Whether a run's mount namespace may show its pid namespace's /proc.
bool own_proc_available();

// child_linux.cpp: the stack of the program's process in the thread's pid namespace, made once
// a thread, for the child to be given.
void *keep_run_stack();

} // namespace check
