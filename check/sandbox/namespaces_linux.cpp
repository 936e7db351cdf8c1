// The user, network and IPC namespaces of a thread's runs: made once a thread, by a helper that
// sends them back and ends. In them, the checker's user (or the other user, for a root checker)
// is mapped to itself.
#include "sandbox/sandbox_linux.h"

#include "system/helper_linux.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace check {

constexpr const char *namespace_files[namespace_kinds] = {"/proc/self/ns/user", "/proc/self/ns/net",
                                                          "/proc/self/ns/ipc"};

const int namespace_flags[namespace_kinds] = {CLONE_NEWUSER, CLONE_NEWNET, CLONE_NEWIPC};

bool is_root()
{
    return geteuid() == 0;
}

bool write_file(const char *path, const char *text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    auto length = static_cast<ssize_t>(std::strlen(text));
    bool written = write(fd, text, static_cast<std::size_t>(length)) == length;
    close(fd);
    return written;
}

namespace {

struct Maps {
    int channel;
    char uid[64];
    char gid[64];
};

// In the helper: new namespaces, its own user mapped to itself, and their descriptors sent
// back through `channel`. Returns 0, or the errno of what failed.
int make_namespaces(void *asked)
{
    const Maps &maps = *static_cast<const Maps *>(asked);
    int channel = maps.channel;
    int error = become_other_user();
    // Its /proc files are its own again (a change of user, and the checker, made them root's),
    // so that it may write its maps.
    if (error == 0 && prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0) {
        error = errno;
    }
    if (error == 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWIPC) != 0) {
        error = errno;
    }
    if (error == 0 && (!write_file("/proc/self/setgroups", "deny") ||
                       !write_file("/proc/self/uid_map", maps.uid) ||
                       !write_file("/proc/self/gid_map", maps.gid))) {
        error = errno;
    }
    int fds[namespace_kinds];
    for (int i = 0; i < namespace_kinds && error == 0; ++i) {
        fds[i] = open(namespace_files[i], O_RDONLY | O_CLOEXEC);
        error = fds[i] < 0 ? errno : 0;
    }
    if (error == 0) {
        error = send_descriptors(channel, fds, namespace_kinds, 0) ? 0 : errno;
    }
    return error;
}

// The namespaces' descriptors, received from the helper that made them.
int receive_namespaces(int channel, int (&fds)[namespace_kinds])
{
    return receive_descriptors(channel, fds, namespace_kinds);
}

thread_local std::unique_ptr<Namespaces> thread_namespaces;

} // namespace

int Namespaces::make()
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return errno;
    }
    Fd reader(pair[0]);
    Fd writer(pair[1]);
    uid_t uid = is_root() ? other_user : getuid();
    gid_t gid = is_root() ? other_user : getgid();
    Maps maps{writer.get(), {}, {}};
    std::snprintf(maps.uid, sizeof maps.uid, "%u %u 1", uid, uid);
    std::snprintf(maps.gid, sizeof maps.gid, "%u %u 1", gid, gid);
    // Sharing no memory: the helper makes itself dumpable to write its maps, which in shared
    // memory would make the checker so too.
    if (int error = run_helper(make_namespaces, &maps, Shares::nothing); error != 0) {
        return error;
    }
    int fds[namespace_kinds] = {-1, -1, -1};
    int error = receive_namespaces(reader.get(), fds);
    for (int i = 0; i < namespace_kinds; ++i) {
        fds_[i].reset(fds[i]);
    }
    return error;
}

const Namespaces &namespaces()
{
    if (!thread_namespaces) {
        thread_namespaces = std::make_unique<Namespaces>();
    }
    return *thread_namespaces;
}

} // namespace check
