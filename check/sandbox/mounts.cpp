// The mount namespace of a run: the temporary folders (/tmp, /var/tmp, /dev/shm, /run/user)
// private and bounded in size, the homes (/home, /root, $HOME), the places that may hold a class
// (/opt, /srv, /mnt, /media) and the class itself, wherever it is, hidden under empty read-only
// ones, and what the run must reach there shown again at its own path (its folder, its program's
// folder, the compiler's installation); a program's folder one in memory, bounded; and the
// thread's pid namespace's /proc in place of the machine's. Made by a child that enters the
// thread's user namespace, and kept by the thread for its next runs that show the same.
#include "sandbox/sandbox_parts.h"

#include "system/helper_linux.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace check {
namespace {

// The kernel's numbers, since a system's headers may be older than its kernel.
constexpr unsigned open_tree_clone = 1;           // OPEN_TREE_CLONE
constexpr unsigned open_tree_cloexec = O_CLOEXEC; // OPEN_TREE_CLOEXEC
constexpr unsigned at_recursive = 0x8000;         // AT_RECURSIVE
constexpr unsigned move_from_empty_path = 0x4;    // MOVE_MOUNT_F_EMPTY_PATH

struct Hidden {
    std::string path;
    const char *options;
    bool home; // read-only: nothing of a home is written there
};

bool under(const std::string &path, const std::string &folder)
{
    return path == folder || (path.size() > folder.size() && path[folder.size()] == '/' &&
                              path.compare(0, folder.size(), folder) == 0);
}

// The places to cover, those there: a symbolic link is left alone, and so is a home or a class
// that holds the system's own folders (a home of "/"). None holds another.
const std::vector<Hidden> &hidden()
{
    static const std::vector<Hidden> places = [] {
        std::vector<Hidden> list;
        // `inside_system`: it may be inside a system folder (a class in /usr/local), not hold one.
        auto add = [&](std::string path, const char *options, bool home, bool inside_system) {
            while (path.size() > 1 && path.back() == '/') {
                path.pop_back();
            }
            struct stat status {};
            bool folder = path.size() > 1 && path[0] == '/' && lstat(path.c_str(), &status) == 0 &&
                          S_ISDIR(status.st_mode);
            bool within = std::any_of(list.begin(), list.end(),
                                      [&](const Hidden &other) { return under(path, other.path); });
            bool system = false;
            for (const char *own : {"/usr", "/bin", "/lib", "/etc", "/proc", "/dev", "/sys"}) {
                system = system || under(own, path) || (!inside_system && under(path, own));
            }
            if (folder && !within && !(home && system)) {
                list.erase(
                    std::remove_if(list.begin(), list.end(),
                                   [&](const Hidden &other) { return under(other.path, path); }),
                    list.end());
                list.push_back({path, options, home});
            }
        };
        add("/tmp", "mode=1777,size=64m", false, false);
        add("/var/tmp", "mode=1777,size=64m", false, false);
        add("/dev/shm", "mode=1777,size=64m", false, false);
        add("/run/user", "mode=755,size=1m", false, false);
        // The places that may hold a class, or other users' files: empty and read-only.
        for (const char *place : {"/home", "/root", "/opt", "/srv", "/mnt", "/media"}) {
            add(place, "mode=755,size=1m", true, false);
        }
        const char *home = std::getenv("HOME");
        add(home != nullptr ? home : "", "mode=755,size=1m", true, false);
        // The class, and its folders' parents, wherever they are; the shortest first, so that a
        // parent takes the place of a folder it holds.
        std::vector<std::string> kept = kept_from_runs();
        std::sort(kept.begin(), kept.end(),
                  [](const std::string &a, const std::string &b) { return a.size() < b.size(); });
        for (const std::string &path : kept) {
            add(path, "mode=755,size=1m", true, true);
        }
        return list;
    }();
    return places;
}

// One path shown again: the folders to make up to it in the place that covers it, and whether
// it is a file, on which a file is made to mount it.
struct Shown {
    std::string path;
    bool file = false;
    std::vector<std::string> steps;
    Fd tree; // its copy, taken before it is covered
};

// What the child does, made before it starts: paths and values only.
struct Plan {
    int user = -1;
    std::vector<const Hidden *> covered;
    std::vector<Shown> shown;
    std::string own;            // a folder that gets a bounded one in memory instead; or none
    std::string own_options;    // its size, its files, its owner
    int pids = -1;              // a pid namespace whose /proc takes the machine's place; or none
    char *proc_stack = nullptr; // for the child that mounts it, which must be in it
    MountsMade made;            // for the parent, which shares this memory
};

constexpr std::size_t stack_size = std::size_t{64} << 10;

// In a child made in the pid namespace: its /proc, over the machine's. The errno, or 0.
int mount_proc(void * /*nothing*/)
{
    return mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0 ? 0
                                                                                          : errno;
}

// The pid namespace's /proc, mounted by a child of this one's made in it: only a process of a
// pid namespace may mount its /proc.
int show_own_proc(const Plan &plan)
{
    if (setns(plan.pids, CLONE_NEWPID) != 0) {
        return errno;
    }
    pid_t pid =
        clone(mount_proc, plan.proc_stack + stack_size, CLONE_VM | CLONE_VFORK | SIGCHLD, nullptr);
    if (pid < 0) {
        return errno;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
}

// Copies of what is shown, taken before the places that hold it are covered.
int take_copies(Plan &plan)
{
    for (Shown &shown : plan.shown) {
        shown.tree.reset(
            static_cast<int>(syscall(SYS_open_tree, AT_FDCWD, shown.path.c_str(),
                                     open_tree_clone | open_tree_cloexec | at_recursive)));
        if (shown.tree.get() < 0) {
            return errno;
        }
    }
    return 0;
}

// Each copy mounted at its own path, in the place that covers it.
int show_copies(Plan &plan)
{
    for (Shown &shown : plan.shown) {
        for (const std::string &step : shown.steps) {
            if (mkdir(step.c_str(), 0755) != 0 && errno != EEXIST) {
                return errno;
            }
        }
        int target =
            shown.file ? open(shown.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : 0;
        if (target < 0 || (shown.file && close(target) != 0) ||
            syscall(SYS_move_mount, shown.tree.get(), "", AT_FDCWD, shown.path.c_str(),
                    move_from_empty_path) != 0) {
            return errno;
        }
        shown.tree.reset();
    }
    return 0;
}

// Each place covered, or (a home) made read-only once what it shows is there.
int cover(const Plan &plan, bool homes_read_only)
{
    for (const Hidden *place : plan.covered) {
        bool made =
            homes_read_only
                ? !place->home ||
                      mount(nullptr, place->path.c_str(), nullptr,
                            MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0
                : mount("tmpfs", place->path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                        place->options) == 0;
        if (!made) {
            return errno;
        }
    }
    return 0;
}

int make_in_child(Plan &plan)
{
    // The files it makes are the run's user's, which that user namespace maps.
    int error = become_other_user();
    if (error == 0 && (setns(plan.user, CLONE_NEWUSER) != 0 || unshare(CLONE_NEWNS) != 0 ||
                       mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)) {
        error = errno;
    }
    error = error != 0 ? error : take_copies(plan);
    error = error != 0 ? error : cover(plan, false);
    error = error != 0 ? error : show_copies(plan);
    if (error == 0 && !plan.own.empty()) {
        if (mount("tmpfs", plan.own.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                  plan.own_options.c_str()) != 0) {
            error = errno;
        } else {
            plan.made.own_root.reset(open(plan.own.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            error = plan.made.own_root.get() < 0 ? errno : 0;
        }
    }
    error = error != 0 ? error : cover(plan, true);
    if (error == 0) {
        plan.made.ns.reset(open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC));
        error = plan.made.ns.get() < 0 ? errno : 0;
    }
    if (error == 0 && plan.pids >= 0) { // last: this /proc has no /proc/self for this child
        error = show_own_proc(plan);
    }
    if (error == 0 && plan.pids >= 0) {
        plan.made.proc_root.reset(open("/proc", O_PATH | O_DIRECTORY | O_CLOEXEC));
        error = plan.made.proc_root.get() < 0 ? errno : 0;
    }
    return error;
}

int child_main(void *plan)
{
    return make_in_child(*static_cast<Plan *>(plan));
}

// The plan for showing these paths: each under a covered place, in the order they are given;
// a place that one of them is, or holds, is not covered.
Plan plan_for(int user, const std::vector<std::string> &paths)
{
    Plan plan;
    plan.user = user;
    for (const Hidden &place : hidden()) {
        bool shown_whole = std::any_of(paths.begin(), paths.end(), [&](const std::string &path) {
            return under(place.path, path);
        });
        if (!shown_whole) {
            plan.covered.push_back(&place);
        }
    }
    for (const std::string &path : paths) {
        auto place =
            std::find_if(plan.covered.begin(), plan.covered.end(),
                         [&](const Hidden *covered) { return under(path, covered->path); });
        struct stat status {};
        if (place == plan.covered.end() || stat(path.c_str(), &status) != 0) {
            continue;
        }
        Shown shown{path, !S_ISDIR(status.st_mode), {}, Fd()};
        std::string folder = shown.file ? path.substr(0, path.rfind('/')) : path;
        for (std::size_t at = (*place)->path.size(); at < folder.size();) {
            at = std::min(folder.find('/', at + 1), folder.size());
            shown.steps.push_back(folder.substr(0, at));
        }
        plan.shown.push_back(std::move(shown));
    }
    return plan;
}

} // namespace

bool hides(const std::string &path)
{
    return std::any_of(hidden().begin(), hidden().end(),
                       [&](const Hidden &place) { return under(path, place.path); });
}

MountsMade mount_namespace(int user, const std::vector<std::string> &paths, const OwnFolder &own,
                           int pids)
{
    Plan plan = plan_for(user, paths);
    auto proc_stack = std::make_unique<char[]>(stack_size);
    plan.pids = pids;
    plan.proc_stack = proc_stack.get();
    if (!own.path.empty()) {
        plan.own = own.path;
        plan.own_options = "mode=0700,size=" + std::to_string(own.bytes) +
                           ",nr_inodes=" + std::to_string(own.files) +
                           ",uid=" + std::to_string(own.owner) +
                           ",gid=" + std::to_string(own.group);
    }
    // The helper writes what it made into the plan, and opens it in the checker's descriptors.
    int error = run_helper(child_main, &plan, Shares::everything);
    plan.shown.clear(); // the copies still open, where it failed
    if (error == 0 && plan.made.ns.get() < 0) {
        error = EPROTO;
    }
    if (error != 0) {
        errno = error;
        return {};
    }
    return std::move(plan.made);
}

} // namespace check
