// The sandbox's Linux parts, each in a file of its own: Landlock's ruleset, seccomp's filter and
// the mount namespace.
#pragma once

#include "sandbox/sandbox.h"
#include "system/fd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace check {

// A Landlock ruleset for one run, kept by the thread for the next (not to be closed): its
// descriptor, or -1 with errno set.
int landlock_ruleset(Confinement confinement, const std::string &folder,
                     const std::vector<std::string> &command);
// Adds to it a folder open on `fd` that a run may read and run, and write where `writes`: its
// own; the errno, or 0.
int landlock_allow_folder(int ruleset, int fd, bool writes);
// In the child, once it may gain no privilege; the errno, or 0.
int landlock_enter(int ruleset);
// Whether a program's ruleset lets it write the file outside its folder (/dev/null and the like).
bool landlock_writable(const std::string &path);
// A compiler's installation, once links are followed (/usr for /usr/bin/g++); empty if none.
std::string installation(const std::string &command);

// In a child, first, where the checker is root: the unprivileged user its runs are. The errno,
// or 0.
int become_other_user();

// Whether the path is in a place that a run's mount namespace covers (a temporary folder, a
// home).
bool hides(const std::string &path);
// A folder that a mount namespace holds in memory, bounded, in place of the one at its path.
struct OwnFolder {
    std::string path; // none for no such folder
    std::uint64_t bytes = 0;
    unsigned files = 0;
    unsigned owner = 0; // its user and group, as the namespace's user namespace maps them
    unsigned group = 0;
};

// What a mount namespace is made with, none of each for none.
struct MountsMade {
    Fd ns;
    Fd own_root;  // its folder in memory
    Fd proc_root; // its own /proc
};

// A mount namespace, owned by the user namespace `user`, that covers those places and shows
// these paths again, holds `own` in memory, and where `pids` is a pid namespace's descriptor,
// has its /proc in place of the machine's; its `ns` is none, with errno set, where it could not
// be made.
MountsMade mount_namespace(int user, const std::vector<std::string> &paths, const OwnFolder &own,
                           int pids);

// The most descriptors one message over a Unix socket hands on.
constexpr std::size_t most_handed = 8;

// Sends `size` bytes (at least one) and `count` descriptors over a Unix socket, as sendmsg's
// `flags` say; false with errno set. System calls only.
bool send_message(int socket, const void *data, std::size_t size, const int *fds, std::size_t count,
                  int flags);

// Takes one message: at most `size` bytes, and at most `count` descriptors, close-on-exec, whose
// number it sets `count` to. The bytes taken (0 at the end of the stream), or -1 with errno set
// (EPROTO where the message did not fit, of which nothing is kept).
long receive_message(int socket, void *data, std::size_t size, int *fds, std::size_t &count,
                     int flags);

// Hands `count` descriptors (at least one) over a Unix socket with one byte; false with errno
// set. System calls only.
bool send_descriptors(int socket, const int *fds, std::size_t count, int flags);

// Takes exactly `count` such descriptors, close-on-exec, without waiting: 0, or the errno
// (EPROTO where what came is not that).
int receive_descriptors(int socket, int *fds, std::size_t count);

// Whether the checker was built with libseccomp and the kernel takes filters.
bool seccomp_available();
// On a thread of the checker's that starts programs, once its namespaces are made: the filter
// that every program it starts keeps. The errno, or 0; the same for each call.
int seccomp_enter_thread();
// In the child, once it may gain no privilege: the filter for its confinement, over the
// thread's; the errno, or 0.
int seccomp_enter(const SeccompStep &step);
// In the parent, on a thread that has entered its filter: what a child of that confinement loads.
SeccompStep seccomp_step(Confinement confinement);
// What a thread's run server loads, each as the kernel takes it (null for none): the filter
// every program of the thread's keeps; a program's over it, with a listener where `watched`;
// and that without one, for where no listener may be had (none where the watch holds signals,
// which must not go unwatched).
struct ServedFilters {
    const void *thread = nullptr;
    const void *program = nullptr;
    const void *unwatched = nullptr;
    bool watched = false;
};
ServedFilters seccomp_served();
// Loads a filter as the kernel takes it, with a listener where `listened`: what the kernel
// returns (the listener's descriptor), or -1 with errno set. System calls only.
long seccomp_load(const void *filter, bool listened);

} // namespace check
