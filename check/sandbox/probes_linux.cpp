// What this kernel gives of the sandbox's layers, each probed once by making one, as a thread's
// run would, and ending it.
#include "sandbox/sandbox_linux.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

namespace check {
namespace {

// Whether a run may have a pid namespace of its thread's, and then whether its pids are
// bounded: one made and ended, as a thread's is.
struct PidProbe {
    bool given = false;
    bool bounded = false;
};

const PidProbe &pids_probed()
{
    static const PidProbe probe = [] {
        Namespaces made;
        ThreadPids pids(made, true);
        return PidProbe{pids.error() == 0, pids.error() == 0 && pids.bounded()};
    }();
    return probe;
}

// Whether the kernel takes copies of mounts, as a mount namespace that shows a path again makes
// them (Linux 5.2): a namespace that shows nothing needs none.
bool mount_copies_given()
{
    constexpr unsigned open_tree_cloexec = O_CLOEXEC;
    Fd tree(static_cast<int>(syscall(SYS_open_tree, AT_FDCWD, "/", open_tree_cloexec)));
    return tree.get() >= 0;
}

// Whether the kernel counts a user namespace's processes apart for RLIMIT_NPROC (Linux 5.14),
// by its version: before, the bound of a run would count every process of the user's on the
// machine, and a compile fail while the user runs more.
bool counts_per_namespace()
{
    static const bool given = [] {
        utsname system{};
        if (uname(&system) != 0) {
            return false;
        }
        char *end = nullptr;
        long major = std::strtol(system.release, &end, 10);
        long minor = *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
        return major > 5 || (major == 5 && minor >= 14);
    }();
    return given;
}

// Whether a mount namespace, with that pid namespace's /proc or the machine's, may be made.
bool mounts_given(int user, int pids)
{
    return mount_copies_given() && mount_namespace(user, {}, {}, pids).ns.get() >= 0;
}

} // namespace

bool namespaces_available()
{
    static const bool given = Namespaces().error() == 0;
    return given;
}

bool mounts_available()
{
    static const bool given = [] {
        Namespaces made;
        return made.error() == 0 && mounts_given(made.fds()[0].get(), -1);
    }();
    return given;
}

// Whether a run's mount namespace may show its pid namespace's /proc: not where the machine's
// is partly covered (in a container), which the kernel then refuses to show whole.
bool own_proc_available()
{
    static const bool given = [] {
        if (!mounts_available() || !layer_available(Layer::pid_namespace)) {
            return false;
        }
        Namespaces made;
        ThreadPids pids(made, false);
        return pids.error() == 0 && mounts_given(made.fds()[0].get(), pids.fd());
    }();
    return given;
}

bool own_proc()
{
    return own_proc_available();
}

int pid_bound()
{
    return layer_available(Layer::pid_namespace) && pids_probed().bounded ? most_pids : 0;
}

bool layer_available(Layer layer)
{
    switch (layer) {
    case Layer::landlock:
        return landlock_abi() >= 1;
    case Layer::landlock_network:
        return landlock_abi() >= 4;
    case Layer::landlock_scope:
        return landlock_abi() >= 6;
    case Layer::namespaces:
        return namespaces_available();
    case Layer::pid_namespace:
        return namespaces_available() && pids_probed().given;
    case Layer::mount_namespace:
        return namespaces_available() && mounts_available();
    case Layer::process_count:
        return namespaces_available() && counts_per_namespace();
    case Layer::seccomp:
        return seccomp_available();
    case Layer::appcontainer: // Windows'
    case Layer::count_:
        break;
    }
    return false;
}

} // namespace check
