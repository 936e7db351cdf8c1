// Landlock, at the ABI the kernel reports: the system's folders to read and run, the run's
// folder to read and write, the command's own files to read and run, nothing else; no TCP
// (ABI 4); no signal and no abstract socket out of the run (ABI 6). The structures and numbers
// are the kernel's, written out here since a system's headers may be older than its kernel.
#include "sandbox/sandbox_parts.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace check {
namespace {

struct RulesetAttr {
    std::uint64_t handled_access_fs;
    std::uint64_t handled_access_net; // ABI 4
    std::uint64_t scoped;             // ABI 6
};

struct __attribute__((packed)) PathBeneathAttr {
    std::uint64_t allowed_access;
    std::int32_t parent_fd;
};

constexpr unsigned version_flag = 1U;
constexpr int rule_path_beneath = 1;

constexpr std::uint64_t execute = 1ULL << 0;
constexpr std::uint64_t write_file = 1ULL << 1;
constexpr std::uint64_t read_file = 1ULL << 2;
constexpr std::uint64_t read_dir = 1ULL << 3;
constexpr std::uint64_t all_fs_v1 = (1ULL << 13) - 1; // through making symbolic links
constexpr std::uint64_t refer = 1ULL << 13;           // ABI 2
constexpr std::uint64_t truncate = 1ULL << 14;        // ABI 3
constexpr std::uint64_t ioctl_dev = 1ULL << 15;       // ABI 5
constexpr std::uint64_t bind_tcp = 1ULL << 0;
constexpr std::uint64_t connect_tcp = 1ULL << 1;
constexpr std::uint64_t scope_abstract_unix = 1ULL << 0;
constexpr std::uint64_t scope_signal = 1ULL << 1;

constexpr std::uint64_t read_and_run = execute | read_file | read_dir;
constexpr std::uint64_t file_only = execute | write_file | read_file | truncate | ioctl_dev;

// What a program needs of the system: its libraries, its configuration, /proc and /sys (which
// Landlock's tracing rule keeps to the run's own processes where it matters). Not /opt, which
// may hold a class: a compiler installed there is its own rule.
constexpr const char *system_folders[] = {"/usr",   "/bin",    "/sbin", "/lib",  "/lib32",
                                          "/lib64", "/libx32", "/etc",  "/proc", "/sys"};
constexpr const char *devices[] = {"/dev/null", "/dev/zero", "/dev/full", "/dev/random",
                                   "/dev/urandom"};

std::uint64_t handled_fs(int abi)
{
    return all_fs_v1 | (abi >= 2 ? refer : 0) | (abi >= 3 ? truncate : 0) |
           (abi >= 5 ? ioctl_dev : 0);
}

// A rule for what the descriptor names; a file takes only the rights a file can have.
bool allow_opened(int ruleset, int fd, bool folder, std::uint64_t access, int abi)
{
    std::uint64_t rights = access & handled_fs(abi) & (folder ? ~0ULL : file_only);
    PathBeneathAttr rule{rights, fd};
    return syscall(SYS_landlock_add_rule, ruleset, rule_path_beneath, &rule, 0) == 0;
}

// Opened to name in a rule, once it is known whether it is a folder; -1 where it is not there.
int open_path(const std::string &path, bool &folder)
{
    int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && fstat(fd, &status) != 0) {
        close(fd);
        return -1;
    }
    folder = S_ISDIR(status.st_mode);
    return fd;
}

// Adds a rule for the path, if it is there.
bool allow(int ruleset, const std::string &path, std::uint64_t access, int abi)
{
    bool folder = false;
    int fd = open_path(path, folder);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR || errno == EACCES;
    }
    bool made = allow_opened(ruleset, fd, folder, access, abi);
    int error = errno;
    close(fd);
    errno = error;
    return made;
}

// The system's folders and devices, opened once for every ruleset of the checker's.
struct Opened {
    int fd;
    bool folder;
    std::uint64_t access;
};

const std::vector<Opened> &system_paths()
{
    static const std::vector<Opened> opened = [] {
        std::vector<Opened> list;
        auto add = [&](const char *path, std::uint64_t access) {
            bool folder = false;
            int fd = open_path(path, folder);
            if (fd >= 0) {
                list.push_back({fd, folder, access});
            }
        };
        // A link into a folder already there (/bin into /usr, where /usr is merged) needs no rule
        // of its own: each rule costs every run a little.
        std::vector<std::string> folders;
        for (const char *system : system_folders) {
            char real[PATH_MAX];
            if (realpath(system, real) == nullptr) {
                continue;
            }
            std::string path = real;
            bool within = std::any_of(folders.begin(), folders.end(), [&](const std::string &in) {
                return path == in || path.compare(0, in.size() + 1, in + "/") == 0;
            });
            if (!within) {
                folders.push_back(path);
                add(system, read_and_run);
            }
        }
        for (const char *device : devices) {
            add(device, read_file | write_file | truncate);
        }
        return list;
    }();
    return opened;
}

} // namespace

namespace {

// Whether the folder holds a compiler's own files, as a GCC or a clang finds them below its
// prefix: a home with a bin folder does not.
bool holds_compiler(const std::string &prefix)
{
    for (const char *own : {"/lib/gcc", "/libexec/gcc", "/lib64/gcc", "/lib/clang"}) {
        struct stat status {};
        if (stat((prefix + own).c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return true;
        }
    }
    return false;
}

} // namespace

// A compiler's installation, once links are followed: as the compiler said it (noted), else the
// folder above its bin folder where that holds a compiler's files (/usr for /usr/bin/g++,
// /opt/gcc-14 for /opt/gcc-14/bin/g++), else none: a wrapper in ~/bin names no home.
std::string installation(const std::string &command)
{
    char real[PATH_MAX];
    if (realpath(command.c_str(), real) == nullptr) {
        return "";
    }
    std::string noted = noted_installation(real);
    if (!noted.empty()) {
        return noted;
    }
    std::string path = real;
    for (int up = 0; up < 2; ++up) {
        std::size_t slash = path.rfind('/');
        bool in_bin = path.compare(slash == std::string::npos ? 0 : slash, 4, "/bin") == 0;
        if (slash == std::string::npos || slash == 0 || (up == 1 && !in_bin)) {
            return "";
        }
        path.resize(slash);
    }
    return holds_compiler(path) ? path : "";
}

namespace {

bool add_rules(int ruleset, int abi, Confinement confinement, const std::string &folder,
               const std::vector<std::string> &command)
{
    bool made = true;
    for (const Opened &system : system_paths()) {
        made = made && allow_opened(ruleset, system.fd, system.folder, system.access, abi);
    }
    made = made && allow(ruleset, folder, handled_fs(abi), abi);
    for (const std::string &word : command) { // the program, or an emulator's
        if (!word.empty() && word[0] == '/') {
            made = made && allow(ruleset, word, read_and_run, abi);
        }
    }
    if (confinement == Confinement::compiler && !command.empty()) {
        std::string own = installation(command.front());
        made = made && (own.empty() || allow(ruleset, own, read_and_run, abi));
    }
    return made;
}

} // namespace

int landlock_abi()
{
    static const int abi = [] {
        long version = syscall(SYS_landlock_create_ruleset, nullptr, 0, version_flag);
        return version < 0 ? 0 : static_cast<int>(version);
    }();
    return abi;
}

namespace {

// What a ruleset was made for: its rules name inodes, so each file is known by its inode too.
// A program run with other words is the same ruleset: only the words that are paths have rules.
struct Made {
    Confinement confinement;
    std::vector<std::string> paths; // the folder, then the command's paths
    std::vector<std::pair<dev_t, ino_t>> inodes;
};

bool same(const Made &one, const Made &other)
{
    return one.confinement == other.confinement && one.paths == other.paths &&
           one.inodes == other.inodes;
}

Made made_for(Confinement confinement, const std::string &folder,
              const std::vector<std::string> &command)
{
    Made made{confinement, {folder}, {}};
    std::copy_if(command.begin(), command.end(), std::back_inserter(made.paths),
                 [](const std::string &word) { return !word.empty() && word[0] == '/'; });
    for (const std::string &path : made.paths) {
        struct stat status {};
        bool there = !path.empty() && path[0] == '/' && stat(path.c_str(), &status) == 0;
        made.inodes.emplace_back(there ? status.st_dev : 0, there ? status.st_ino : 0);
    }
    return made;
}

// The thread's last ruleset, kept for its next run: a program runs several times in a row,
// and a ruleset serves any number of them.
class LastRuleset {
  public:
    LastRuleset() = default;
    LastRuleset(const LastRuleset &) = delete;
    LastRuleset &operator=(const LastRuleset &) = delete;
    LastRuleset(LastRuleset &&) = delete;
    LastRuleset &operator=(LastRuleset &&) = delete;
    ~LastRuleset() { keep({}, -1); }

    int find(const Made &made) const { return fd_ >= 0 && same(made, made_) ? fd_ : -1; }
    void keep(Made made, int fd)
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        made_ = std::move(made);
        fd_ = fd;
    }

  private:
    Made made_{};
    int fd_ = -1;
};

thread_local LastRuleset last;

// A new ruleset: its descriptor, or -1 with errno set.
int make_ruleset(Confinement confinement, const std::string &folder,
                 const std::vector<std::string> &command)
{
    int abi = landlock_abi();
    RulesetAttr attr{handled_fs(abi), abi >= 4 ? bind_tcp | connect_tcp : 0,
                     abi >= 6 ? scope_abstract_unix | scope_signal : 0};
    std::size_t size = abi >= 6   ? sizeof attr
                       : abi >= 4 ? 2 * sizeof(std::uint64_t)
                                  : sizeof(std::uint64_t);
    auto ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0) {
        return -1;
    }
    if (!add_rules(ruleset, abi, confinement, folder, command)) { // it is close-on-exec
        int error = errno;
        close(ruleset);
        errno = error;
        return -1;
    }
    return ruleset;
}

} // namespace

// A ruleset for one run, the thread's to keep: its descriptor, or -1 with errno set.
int landlock_ruleset(Confinement confinement, const std::string &folder,
                     const std::vector<std::string> &command)
{
    Made made = made_for(confinement, folder, command);
    int kept = last.find(made);
    if (kept >= 0) {
        return kept;
    }
    int ruleset = make_ruleset(confinement, folder, command);
    if (ruleset >= 0) {
        last.keep(std::move(made), ruleset);
    }
    return ruleset;
}

int landlock_allow_folder(int ruleset, int fd, bool writes)
{
    int abi = landlock_abi();
    return allow_opened(ruleset, fd, true, writes ? handled_fs(abi) : read_and_run, abi) ? 0
                                                                                         : errno;
}

bool landlock_writable(const std::string &path)
{
    return std::find(std::begin(devices), std::end(devices), path) != std::end(devices);
}

// In the child, once it may gain no privilege.
int landlock_enter(int ruleset)
{
    return syscall(SYS_landlock_restrict_self, ruleset, 0) == 0 ? 0 : errno;
}

} // namespace check
