// The walls around a learner's program and the compiler, none of which needs root: on Linux,
// Landlock (the files it may read, write and run; no TCP; no signal or abstract socket out of
// its run), namespaces of its own (user, network, IPC) with a small bound on its processes,
// seccomp (no sockets, no tracing, no keyrings, no new namespaces, no shared memory), and, for a
// checker started as root, an unprivileged user. Each is set up in the child between fork and
// exec; what this machine does not give is said, and `strict` refuses to run without it.
#pragma once

#include <string>
#include <vector>

namespace check {

// Which walls a launch gets: a learner's program's, the compiler's, or none (a trusted tool).
enum class Confinement { program, compiler, none };

enum class SandboxMode { layers, strict, off };

enum class Layer { landlock, landlock_network, landlock_scope, namespaces, seccomp, count_ };

// What a program is kept from, each by one or more layers (Landlock's scopes, or for a root
// checker the other user, for signals).
enum class Guard { files, network, signals, processes, calls, count_ };

// Set once, before the first run.
void set_sandbox_mode(SandboxMode mode);
SandboxMode sandbox_mode();

// Each layer by its technical name, the same in every language.
const char *layer_name(Layer layer);

// Whether this machine gives the layer, probed once.
bool layer_available(Layer layer);

// The Landlock ABI the kernel reports, 0 where it has none.
int landlock_abi();

// Whether programs run as the unprivileged user: the checker was started as root.
bool runs_as_other_user();

// The layers this system lacks, and what is then left open; none of either where the sandbox
// is off. Where the checker has no sandbox of its own (not Linux), every layer.
std::vector<Layer> missing_layers();
std::vector<Guard> open_guards();

// The layers this system gives, by name: "Landlock ABI 7, namespaces, seccomp".
std::string given_layers();

// Makes the checker itself out of reach of the processes of its user: no tracing, no reading
// or writing its memory, its environment or its descriptors through /proc. First thing.
void protect_checker();

// Everything a child needs to enter its walls, made before it starts: descriptors and plain
// values, so that the child itself only makes system calls.
class Confined {
  public:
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

    // In the child, before exec: enters every wall, in a fixed order. Returns the errno of the
    // first that failed, or 0. System calls only.
    int enter() const;

  private:
    Confinement confinement_;
    std::vector<std::string> command_;
    int ruleset_ = -1;                // Landlock's
    const int *namespaces_ = nullptr; // the thread's, to enter
    unsigned long processes_ = 0;     // the most at once, counted in those namespaces
    bool seccomp_ = false;
    int error_ = 0;
};

} // namespace check
