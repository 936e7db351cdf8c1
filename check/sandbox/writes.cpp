// The watch of a run's writes on Linux: each call handed on is read from the process's memory and
// its /proc links, its path looked up as the process would, in its own view of the files, from
// its own root (without opening what it names), and let go on.
#include "sandbox/writes.h"

#ifdef __linux__
#include "sandbox/sandbox_parts.h"

#include <fcntl.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#endif

namespace check {

#ifdef __linux__
namespace {

// Where a call names a file: the index of its folder's argument (-1 for the current folder)
// and of its path's; -1 for none.
struct Named {
    int folder = -1;
    int path = -1;
};

// A call the run's filter hands on, with the files it writes or makes: followed to the file a
// path leads to (an open, a truncate), or else the entry a path names in its folder; for an
// open, the index of its flags, which say whether it makes the file where there is none.
struct Watched {
    long call = -1;
    Named first;
    Named second;
    bool followed = false;
    int flags = -1;
};

// How a call's path is taken: to the file it leads to, which it may make, and whether it writes
// that file where it is there (an open for reading that would make a missing file does not); or
// to its entry.
struct Taken {
    bool followed;
    bool makes;
    bool writes;
};

Taken taken(const Watched &one, const seccomp_notif &call)
{
    if (!one.followed || one.flags < 0) {
        return {one.followed, one.call != SYS_truncate, true};
    }
    std::uint64_t flags = call.data.args[one.flags];
    return {(flags & (O_NOFOLLOW | O_EXCL)) == 0, (flags & O_CREAT) != 0,
            (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0};
}

// The calls that the run's filter hands on (seccomp.cpp), by their arguments.
constexpr Watched watched[] = {
#ifdef SYS_creat
    {SYS_open, {-1, 0}, {}, true, 1},           {SYS_creat, {-1, 0}, {}, true, -1},
    {SYS_mkdir, {-1, 0}, {}, false, -1},        {SYS_mknod, {-1, 0}, {}, false, -1},
    {SYS_unlink, {-1, 0}, {}, false, -1},       {SYS_rmdir, {-1, 0}, {}, false, -1},
    {SYS_rename, {-1, 0}, {-1, 1}, false, -1},  {SYS_link, {-1, 1}, {}, false, -1},
    {SYS_symlink, {-1, 1}, {}, false, -1},
#endif
    {SYS_openat, {0, 1}, {}, true, 2},          {SYS_truncate, {-1, 0}, {}, true, -1},
    {SYS_mkdirat, {0, 1}, {}, false, -1},       {SYS_mknodat, {0, 1}, {}, false, -1},
    {SYS_unlinkat, {0, 1}, {}, false, -1},      {SYS_renameat, {0, 1}, {2, 3}, false, -1},
    {SYS_renameat2, {0, 1}, {2, 3}, false, -1}, {SYS_linkat, {2, 3}, {}, false, -1},
    {SYS_symlinkat, {1, 2}, {}, false, -1},
};

// A text in the process's memory, read through /proc, a page's part at a time (a path may end
// just before a page that is not there); empty when it cannot be read or is too long.
std::string text_at(pid_t pid, std::uint64_t address)
{
    std::string text;
    int memory = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    constexpr std::uint64_t piece = 256; // a page holds a whole number of them
    char buffer[piece];
    bool ended = false;
    while (memory >= 0 && !ended && text.size() < PATH_MAX) {
        std::uint64_t room = piece - address % piece;
        ssize_t got = pread(memory, buffer, room, static_cast<off_t>(address));
        if (got <= 0) {
            break;
        }
        auto length = static_cast<std::size_t>(got);
        const void *end = std::memchr(buffer, '\0', length);
        ended = end != nullptr;
        text.append(buffer, ended ? static_cast<const char *>(end) - buffer : length);
        address += length;
    }
    if (memory >= 0) {
        close(memory);
    }
    return ended ? text : "";
}

// The path as the program meant it: /proc/self and the like name the process that looks.
std::string as_seen_by(pid_t pid, const std::string &path)
{
    const std::string own = "/proc/" + std::to_string(pid);
    const std::pair<const char *, std::string> aliases[] = {
        {"/proc/self", own},
        {"/proc/thread-self", own + "/task/" + std::to_string(pid)},
        {"/dev/fd", own + "/fd"},
        {"/dev/stdin", own + "/fd/0"},
        {"/dev/stdout", own + "/fd/1"},
        {"/dev/stderr", own + "/fd/2"}};
    for (const auto &[alias, meant] : aliases) {
        std::size_t length = std::strlen(alias);
        if (path.compare(0, length, alias) == 0 && (path.size() == length || path[length] == '/')) {
            return meant + path.substr(length);
        }
    }
    return path;
}

// What one of the checker's descriptors leads to, as the kernel names it: a path, or for a pipe,
// a socket and the like a name that is not one ("pipe:[1234]").
std::string kernel_name(int fd)
{
    char place[PATH_MAX];
    ssize_t got =
        fd >= 0 ? readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), place, sizeof place)
                : -1;
    if (fd >= 0) {
        close(fd);
    }
    return got > 0 && static_cast<std::size_t>(got) < sizeof place
               ? std::string(place, static_cast<std::size_t>(got))
               : "";
}

// openat2's, which a system's headers may lack.
constexpr long openat2_call = 437; // SYS_openat2 on every architecture
constexpr std::uint64_t resolve_in_root = 0x10;
struct OpenHow {
    std::uint64_t flags;
    std::uint64_t mode;
    std::uint64_t resolve;
};

// The path opened as the process sees it, from its own root (`root`, its /proc link), its links
// too: nothing of the checker's own view, which may hold what the run's does not. -1 where it is
// not there for the process, or the kernel cannot look (before Linux 5.6): then nothing is said.
int open_in_view(int root, const std::string &path, std::uint64_t flags)
{
    OpenHow how{flags | O_PATH | O_CLOEXEC, 0, resolve_in_root};
    return root < 0 ? -1
                    : static_cast<int>(syscall(openat2_call, root, path.c_str(), &how, sizeof how));
}

// Where the path, as the process sees it, writes: the file it leads to, when followed and it is
// there, or else (for a call that makes it) the folder that holds the entry it names. Empty when
// nothing is there for the process, nor would the call make it, and for a folder of /proc, where
// nothing can be made (a closed descriptor's /proc/self/fd/1).
std::string landing(int root, std::string path, Taken how)
{
    if (how.followed) {
        std::string file = kernel_name(open_in_view(root, path, 0));
        if (!file.empty() || !how.makes) {
            return how.writes ? file : "";
        }
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    std::size_t slash = path.rfind('/');
    std::string name = path.substr(slash + 1);
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (name == "." || name == "..") { // the folder itself, whose entry is in the one above
        folder = path + "/..";
    }
    std::string found = kernel_name(open_in_view(root, folder, O_DIRECTORY));
    bool in_proc = found == "/proc" || found.compare(0, 6, "/proc/") == 0;
    return in_proc ? "" : found;
}

// A link of the process's in /proc, read: a path from its own root; empty for none, or for what
// is not a path (a pipe's "pipe:[1234]").
std::string link_of(pid_t pid, const std::string &link)
{
    char place[PATH_MAX];
    ssize_t got =
        readlink(("/proc/" + std::to_string(pid) + "/" + link).c_str(), place, sizeof place);
    bool path = got > 0 && static_cast<std::size_t>(got) < sizeof place && place[0] == '/';
    return path ? std::string(place, static_cast<std::size_t>(got)) : "";
}

// The path whole, from the process's root: a relative one from the call's folder argument, or
// its current folder. Empty where that folder is none the process can name.
std::string whole_path(pid_t pid, const seccomp_notif &call, const Named &names,
                       const std::string &path)
{
    if (path.empty() || path[0] == '/') {
        return path;
    }
    auto folder = names.folder < 0 ? AT_FDCWD : static_cast<int>(call.data.args[names.folder]);
    std::string base = link_of(pid, folder == AT_FDCWD ? "cwd" : "fd/" + std::to_string(folder));
    return base.empty() ? "" : base + "/" + path;
}

// A folder's descriptor to look from, opened once.
class Root {
  public:
    explicit Root(std::string path) : path_(std::move(path)) {}
    Root(const Root &) = delete;
    Root &operator=(const Root &) = delete;
    Root(Root &&) = delete;
    Root &operator=(Root &&) = delete;
    ~Root()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int fd()
    {
        if (fd_ < 0) {
            fd_ = open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        return fd_;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

// Where the call writes, for each file it names: none for a call not watched. A path is looked
// up from the process's own root, but its own descriptors and the like (/proc/self/fd/1) are
// looked up in the checker's /proc, where its number is the one the checker knows it by.
std::vector<std::string> places(const seccomp_notif &call)
{
    std::vector<std::string> found;
    auto pid = static_cast<pid_t>(call.pid);
    Root own("/proc/" + std::to_string(pid) + "/root");
    Root checkers("/");
    for (const Watched &one : watched) {
        if (one.call != call.data.nr) {
            continue;
        }
        Taken how = taken(one, call);
        for (const Named &names : {one.first, one.second}) {
            if (names.path < 0) {
                continue;
            }
            std::string asked = text_at(pid, call.data.args[names.path]);
            std::string meant = as_seen_by(pid, asked);
            bool itself = meant != asked;
            std::string path = itself ? meant : whole_path(pid, call, names, asked);
            if (!path.empty()) {
                found.push_back(landing(itself ? checkers.fd() : own.fd(), path, how));
            }
        }
    }
    return found;
}

// Whether the process is the program or descends from it, by the parents /proc gives: the
// program is the subreaper of whatever its run leaves, so every process of the run descends
// from it while it runs.
bool of_run(pid_t pid, pid_t program)
{
    constexpr int most_generations = 64;
    for (int generation = 0; generation < most_generations && pid > 1; ++generation) {
        if (pid == program) {
            return true;
        }
        int stat = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        char text[512];
        ssize_t got = stat >= 0 ? read(stat, text, sizeof text - 1) : -1;
        if (stat >= 0) {
            close(stat);
        }
        text[got > 0 ? got : 0] = '\0';
        // pid (name) state parent: the name may hold blanks and parentheses.
        const char *after = std::strrchr(text, ')');
        if (after == nullptr || std::strlen(after) < 4) {
            return false;
        }
        pid = static_cast<pid_t>(std::strtol(after + 4, nullptr, 10));
    }
    return false;
}

// Whether the call signals a process by its number, and then whether it may: 0 (the caller's own
// process group, which is the run's) or a process of the run.
bool signalling(const seccomp_notif &call)
{
    return call.data.nr == SYS_kill || call.data.nr == SYS_tkill || call.data.nr == SYS_tgkill;
}

bool may_signal(const seccomp_notif &call, pid_t program)
{
    auto target = static_cast<pid_t>(static_cast<std::int32_t>(call.data.args[0]));
    return target == 0 || of_run(target, program);
}

} // namespace

WriteWatch::WriteWatch(int listener, const std::string &folder, pid_t program)
    : listener_(listener), program_(program)
{
    char real[PATH_MAX];
    if (listener_ >= 0 && realpath(folder.c_str(), real) != nullptr) {
        folder_ = real;
    }
}

WriteWatch::~WriteWatch()
{
    if (listener_ >= 0) {
        close(listener_);
    }
}

void WriteWatch::ready(short events)
{
    if ((events & POLLIN) == 0) {
        if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) { // the run's processes are gone
            close(listener_);
            listener_ = -1;
        }
        return;
    }
    seccomp_notif call{};
    if (ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
        return;
    }
    if (signalling(call)) {
        seccomp_notif_resp answer{};
        answer.id = call.id;
        if (may_signal(call, program_)) {
            answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        } else {
            answer.error = -EPERM;
        }
        ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &answer);
        return;
    }
    std::vector<std::string> written = places(call);
    // Read from the process that made the call, and not from another that took its number.
    bool same = ioctl(listener_, SECCOMP_IOCTL_NOTIF_ID_VALID, &call.id) == 0;
    seccomp_notif_resp going_on{};
    going_on.id = call.id;
    going_on.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &going_on);
    for (const std::string &place : written) {
        refused_ = refused_ || (same && outside(place));
    }
}

bool WriteWatch::outside(const std::string &place) const
{
    // Nothing found, or no file of a folder (a pipe, a socket): nothing Landlock refuses.
    if (folder_.empty() || place.empty() || place[0] != '/') {
        return false;
    }
    bool beneath = place.compare(0, folder_.size(), folder_) == 0 &&
                   (place.size() == folder_.size() || place[folder_.size()] == '/');
    return !beneath && !landlock_writable(place);
}

#else

WriteWatch::WriteWatch(int listener, const std::string & /*folder*/, pid_t program)
    : listener_(listener), program_(program)
{
}

WriteWatch::~WriteWatch() = default;

void WriteWatch::ready(short /*events*/) {}

bool WriteWatch::outside(const std::string & /*place*/) const
{
    return false;
}

#endif

} // namespace check
