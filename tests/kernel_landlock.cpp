// Preloaded by `kernel` (kernel.cpp) into the command it runs: Landlock as a kernel of an earlier
// ABI gives it. Its version is that ABI, and what that ABI does not know is refused as such a
// kernel refuses it (a right, a rule type, a part of the ruleset's attributes, a flag), so that
// a checker that asks for more than it was told fails here as it would there. Where the profile
// says so (KERNEL_USERNS_NOCAP), a user namespace's maps cannot be written, as where it has no
// capabilities; and uname gives that kernel's version (KERNEL_RELEASE). The command's own
// children do not inherit it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Syscall = long (*)(long, ...);
using Open = int (*)(const char *, int, ...);
using Uname = int (*)(utsname *);

Syscall real_syscall = nullptr;
Open real_open = nullptr;
Open real_open64 = nullptr;
Uname real_uname = nullptr;
char release[sizeof(utsname{}.release)] = "";
int abi = -1;
bool maps_refused = false;

constexpr long create_ruleset = 444;
constexpr long add_rule = 445;
constexpr long restrict_self = 446;
constexpr unsigned long version_flag = 1;
constexpr int rule_path = 1;
constexpr int rule_port = 2;

// The rights on files each ABI knows: 13 in the first, then one more in 2, 3 and 5.
std::uint64_t file_rights()
{
    int bits = 13 + (abi >= 2 ? 1 : 0) + (abi >= 3 ? 1 : 0) + (abi >= 5 ? 1 : 0);
    return (std::uint64_t{1} << bits) - 1;
}

// The size of the ruleset's attributes this ABI reads: its later fields came with 4 and 6.
std::size_t attributes_size()
{
    return abi >= 6 ? 24 : abi >= 4 ? 16 : 8;
}

// The errno such a kernel gives for a new ruleset, or 0 to make it.
int refused_ruleset(const void *attributes, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(attributes);
    for (std::size_t at = attributes_size(); at < size; ++at) {
        if (bytes[at] != 0) {
            return E2BIG;
        }
    }
    std::uint64_t files = 0;
    std::memcpy(&files, bytes, sizeof files);
    return (files & ~file_rights()) != 0 ? EINVAL : 0;
}

int refused_rule(long type, const void *rule)
{
    std::uint64_t rights = 0;
    std::memcpy(&rights, rule, sizeof rights); // the first field of both kinds
    if (type == rule_port) {
        return abi >= 4 ? 0 : EINVAL;
    }
    return type == rule_path && (rights & ~file_rights()) != 0 ? EINVAL : 0;
}

bool is_map(const char *path)
{
    const char *name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    return std::strcmp(name, "uid_map") == 0 || std::strcmp(name, "gid_map") == 0 ||
           std::strcmp(name, "setgroups") == 0;
}

__attribute__((constructor)) void start()
{
    real_syscall = reinterpret_cast<Syscall>(dlsym(RTLD_NEXT, "syscall"));
    real_open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    real_open64 = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open64"));
    real_uname = reinterpret_cast<Uname>(dlsym(RTLD_NEXT, "uname"));
    if (const char *given = std::getenv("KERNEL_RELEASE")) {
        std::strncpy(release, given, sizeof release - 1);
    }
    if (const char *given = std::getenv("KERNEL_LANDLOCK_ABI")) {
        abi = std::atoi(given);
    }
    maps_refused = std::getenv("KERNEL_USERNS_NOCAP") != nullptr;
    unsetenv("LD_PRELOAD");
    unsetenv("KERNEL_LANDLOCK_ABI");
    unsetenv("KERNEL_USERNS_NOCAP");
    unsetenv("KERNEL_RELEASE");
}

int open_with(Open real, const char *path, int flags, va_list rest)
{
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
    if (maps_refused && (flags & O_ACCMODE) != O_RDONLY && is_map(path)) {
        errno = EPERM;
        return -1;
    }
    return real(path, flags, mode);
}

} // namespace

// Plain system calls only, for a child between vfork and exec.
extern "C" long syscall(long number, ...) noexcept
{
    va_list list;
    va_start(list, number);
    long args[6];
    for (long &arg : args) {
        arg = va_arg(list, long);
    }
    va_end(list);
    int refused = 0;
    if (abi >= 0 && number == create_ruleset) {
        if (args[0] == 0 && args[1] == 0 && static_cast<unsigned long>(args[2]) == version_flag) {
            return abi;
        }
        refused = args[0] == 0 ? 0
                               : refused_ruleset(reinterpret_cast<const void *>(args[0]),
                                                 static_cast<std::size_t>(args[1]));
    } else if (abi >= 0 && number == add_rule && args[2] != 0) {
        refused = refused_rule(args[1], reinterpret_cast<const void *>(args[2]));
    } else if (abi >= 0 && number == restrict_self && args[1] != 0 && abi < 7) {
        refused = EINVAL; // its flags came with ABI 7
    }
    if (refused != 0) {
        errno = refused;
        return -1;
    }
    return real_syscall(number, args[0], args[1], args[2], args[3], args[4], args[5]);
}

extern "C" int open(const char *path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    int fd = open_with(real_open, path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    int fd = open_with(real_open64, path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int uname(utsname *system) noexcept
{
    int made = real_uname(system);
    if (made == 0 && release[0] != '\0') {
        std::memcpy(system->release, release, sizeof release);
    }
    return made;
}
