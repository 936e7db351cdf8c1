// The walls around a learner's program and the compiler, none of which needs root: on Linux,
// Landlock (the files it may read, write and run; no TCP; no signal or abstract socket out of its
// run), namespaces of its thread's (user, network, IPC; a pid namespace cleared after each run; a
// mount namespace with the temporary folders private and the homes hidden) with a small bound on
// its processes, seccomp (no sockets, no tracing, no keyrings, no new namespaces, no shared
// memory), and, for a checker started as root, an unprivileged user. Each is made beforehand and
// entered in the child between vfork and exec, in the order of run/child_posix.cpp. On Windows, an
// AppContainer for a learner's program. What this machine does not give is said, and `strict`
// refuses to run without it.
#pragma once

#include <string>
#include <vector>

namespace check {

class Fd;
struct ServedRun;
struct Started;

// Which walls a launch gets: a learner's program's, the compiler's, or none (a trusted tool).
enum class Confinement { program, compiler, none };

enum class SandboxMode { layers, strict, off };

// What a child's seccomp step loads, made in the parent: the filter, as the kernel takes it (a
// sock_fprog), or none; for a watched one, the socket its listener goes back on, and the filter
// to load where no listener may be had (none where the watch holds signals, which must not go
// unwatched).
struct SeccompStep {
    const void *filter = nullptr;
    const void *unwatched = nullptr;
    int channel = -1;
};

enum class Layer {
    landlock,
    landlock_network,
    landlock_scope,
    namespaces, // user, network and IPC
    pid_namespace,
    mount_namespace,
    process_count, // a run's processes counted in its user namespace, not the user's (5.14)
    seccomp,
    appcontainer, // Windows' only
    count_
};

// What a program is kept from, each by one or more layers (for signals, Landlock's scope, a pid
// namespace, or the checker's watch of its run): the user's files, the network, other
// processes' signals, a bound on its processes, the calls it has no use for, the sight of the
// machine's processes, the names of the files in the places a mount namespace hides, a bound on
// what its folder holds, a class given in a folder that Landlock lets every run read.
enum class Guard {
    files,
    network,
    signals,
    processes,
    calls,
    sight,
    names,
    disk,
    classmates,
    count_
};

// Set once, before the first run.
void set_sandbox_mode(SandboxMode mode);
SandboxMode sandbox_mode();

// Each layer by its technical name, the same in every language.
const char *layer_name(Layer layer);

// Whether this machine gives the layer, probed once.
bool layer_available(Layer layer);

// Whether it gives the layer as far as can be told without making anything (on Windows, no
// container): for --version.
bool layer_offered(Layer layer);

// The Landlock ABI the kernel reports, 0 where it has none.
int landlock_abi();

// The most pids a thread's pid namespace may hold, where the kernel bounds each namespace's own
// (from Linux 6.14); else 0.
int pid_bound();

// Whether a run's mount namespace shows its own pid namespace's /proc, not the machine's.
bool own_proc();

// Whether programs run as the unprivileged user: the checker was started as root.
bool runs_as_other_user();

// Gives the unprivileged user a stream of the program's (a pipe, a terminal) where it runs as
// that user, so that it may open its own output again (/dev/stdout) as it could unconfined.
void give_to_other_user(int fd);

// The layers this system lacks, and what is then left open; none of either where the sandbox
// is off. Where the checker has no sandbox of its own (not Linux), every layer.
std::vector<Layer> missing_layers();
std::vector<Guard> open_guards();

// The layers this system gives, by name: "Landlock ABI 7, namespaces, seccomp", and last
// `other_user`, the words for the user a root checker's programs run as.
std::string given_layers(const char *other_user);

// Makes the checker itself out of reach of the processes of its user: no tracing, no reading
// or writing its memory, its environment or its descriptors through /proc; and its command
// line, which names a class's folders, out of the copies of it that its runs can see (their pid
// namespaces' inits). First thing.
void protect_checker(int argc, char **argv);

// The folders a run must never see, whatever they are under: a class's, given on the command
// line, and theirs: each folder's parent, whose other folders are its classmates'. Given once,
// before the first run.
void keep_from_runs(const std::vector<std::string> &folders);
const std::vector<std::string> &kept_from_runs();

// A compiler's real installation, as the compiler itself says where it is (behind a wrapper
// script, say), for the driver at `real` (a path with every link followed): the folder its
// compiles may read, besides the system's. Given before its first compile.
void note_installation(const std::string &real, const std::string &folder);
// What was noted for it; empty for none.
std::string noted_installation(const std::string &real);

// In the thread that has just started a program: the descriptor on which its calls that may
// write a file come (writes.h), the caller's to close; -1 when they are not watched.
int take_write_listener();
// Whether a program's runs are watched so, which then also holds its signals within its run.
bool signals_watched();

// Where the thread's runs of a program have a folder of their own in memory, which their mount
// namespace holds in place of their run folder: a descriptor of it, to look at after a run;
// else -1.
int own_run_folder();
// After a run that changed that folder: the next run gets an empty one, in another namespace.
void renew_own_run_folder();

// In the thread that started a program, once it has ended and what it left is looked at: ends
// every process its run left in the thread's pid namespace, and waits until none is left.
void end_left_in_pid_namespace();

// Whether the thread's pid namespace's init has gone, or is going, and with it every process
// there: a run ended so was ended from outside, and is made again. Once a run has ended: it ends
// whatever is left in the namespace.
bool pid_namespace_gone();

// The thread's run server, which its runs' processes are not (the thread's other children
// are what its runs left): its pid, or -1 for none.
int thread_server();

// Everything a child needs to enter its walls, made before it starts: descriptors and plain
// values, so that the child itself only makes system calls.
class Confined {
  public:
    // In a thread's run server's child: only Landlock's `ruleset` (or none, for -1) left to
    // enter; the rest is the server's already.
    explicit Confined(int ruleset) : confinement_(Confinement::program), ruleset_(ruleset) {}
    // `folder` is the one it may write; `command` the program (or emulator) and its words,
    // whose files it may read and run.
    Confined(Confinement confinement, const std::string &folder, std::vector<std::string> command);
    Confined(const Confined &) = delete;
    Confined &operator=(const Confined &) = delete;
    Confined(Confined &&) = delete;
    Confined &operator=(Confined &&) = delete;
    ~Confined();

    // The errno when the walls could not be made, else 0.
    int error() const { return error_; }

    // The command to run: as given, but for a file the other user could not reach (a checker
    // started as root, a program in a folder of root's only), which is a copy it can.
    const std::vector<std::string> &command() const { return command_; }

    // The child's steps of the sandbox's, between vfork and exec, in the order taken: each
    // returns the errno of what failed, or 0, and makes system calls only.
    // In the child of vfork: where the checker is root, the unprivileged user; then the thread's
    // user, network, IPC and mount namespaces, and the bound on the processes counted there.
    int enter_other_user() const;
    int enter_namespaces() const;
    // Whether the program's process is made in the thread's pid namespace; else it is the child
    // of vfork itself.
    bool own_pids() const;
    // Makes it there, below the namespace's init (pid 1), as a child of this child's parent:
    // `program` runs in it on `argument`, in this memory, until its exec, and `started` gets the
    // program's pid and the init's.
    int start_in_pid_namespace(void (*program)(const void *), const void *argument,
                               volatile int *started) const;
    // In the program's process: no new privileges, Landlock and seccomp, in that order.
    int enter_walls() const;

    // Whether the thread's run server starts the program, in place of a child of vfork.
    bool served() const { return served_; }
    // Starts it so, on `run`, which this completes with the walls: its pid, or -1 with errno
    // set (ECHILD where the server or the init went meanwhile: the run is to be made again),
    // and what else the thread must know of it in `started`.
    int start_served(ServedRun run, Started &started) const;

#ifdef _WIN32
    // The container to start a program in: a SECURITY_CAPABILITIES for CreateProcess's
    // attribute list, or null to start it with the user's rights.
    void *container() const;
#endif

  private:
    // The thread's namespaces, and its mount namespace for what this run must see; the errno,
    // or 0.
    int take_namespaces(const std::string &folder);

    Confinement confinement_;
    std::vector<std::string> command_;
    int ruleset_ = -1;               // Landlock's
    const Fd *namespaces_ = nullptr; // the thread's, to enter
    int mounts_ = -1;                // the mount namespace, the thread's for what it shows
    bool own_pids_ = false;          // the thread's pid namespace
    int pid_namespace_ = -1;         // its descriptor, and its init's pid
    int init_ = -1;
    void *run_stack_ = nullptr;   // what the program's process runs on there until its exec
    unsigned long processes_ = 0; // the most at once, counted in those namespaces
    unsigned long lasting_ = 0;   // the thread's own counted there: its init, its run server
    bool counted_ = false;        // and whether the kernel counts them there, to bound
    SeccompStep seccomp_{};       // none without seccomp
    bool served_ = false;
    int error_ = 0;
#ifdef _WIN32
    void *container_ = nullptr;
#endif
};

} // namespace check
