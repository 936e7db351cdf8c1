// Runs a command as on another kernel, one that has less than this one: a seccomp filter refuses
// what that kernel lacks with the error it would give, and a library preloaded into the command
// (kernel_landlock.cpp) answers Landlock's version as that kernel's. For the tests of the sandbox
// on the kernels teachers have.
//   kernel PROFILE COMMAND [ARG...]
// PROFILE is what the kernel lacks, parts joined by '+': landlock-N (its ABI, 0 for none),
// no-userns (user namespaces refused), userns-nocap (one made gets no capabilities, as AppArmor
// leaves it: none of the other namespaces, no mount, no setns), no-close-range, no-pidfd,
// no-notify (no seccomp user notification), no-execveat (no exec of an open file, as under
// qemu-user before 8.0), calls-from-N (no system call from number N on, those of later kernels),
// release-X.Y (the version uname gives); or a distribution's kernel, by name: debian-12,
// ubuntu-22.04, ubuntu-24.04, rhel-8.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The numbers of calls that every architecture shares since Linux 5.1.
constexpr unsigned pidfd_send_signal = 424;
constexpr unsigned open_tree = 428;
constexpr unsigned fspick = 433;
constexpr unsigned pidfd_open = 434;
constexpr unsigned clone3 = 435;
constexpr unsigned close_range = 436;
constexpr unsigned pidfd_getfd = 438;
constexpr unsigned mount_setattr = 442;
constexpr unsigned landlock_create_ruleset = 444;
constexpr unsigned landlock_restrict_self = 446;

struct Profile {
    int landlock = -1; // the ABI to show, -1 for this kernel's
    bool userns = true;
    bool userns_capable = true;
    bool close_range = true;
    bool pidfd = true;
    bool notify = true;
    bool execveat = true;
    unsigned calls_from = 0; // the first call number it lacks, 0 for none
    std::string release;     // empty for this kernel's
};

// The distributions' kernels, by their upstream versions: Debian 12 has Linux 6.1, Ubuntu 22.04
// 5.15, Ubuntu 24.04 6.8 with AppArmor restricting user namespaces, RHEL 8 4.18.
constexpr const char *distributions[][2] = {
    {"debian-12", "landlock-2+calls-from-451+release-6.1.0"},
    {"ubuntu-22.04", "landlock-1+calls-from-449+release-5.15.0"},
    {"ubuntu-24.04", "landlock-4+userns-nocap+calls-from-462+release-6.8.0"},
    {"rhel-8", "landlock-0+no-close-range+no-pidfd+no-notify+calls-from-424+release-4.18.0"},
};

bool parse_part(const std::string &part, Profile &profile)
{
    for (const auto &[name, parts] : distributions) {
        if (part == name) {
            std::string all = parts;
            for (std::size_t at = 0; at <= all.size();) {
                std::size_t end = std::min(all.find('+', at), all.size());
                if (!parse_part(all.substr(at, end - at), profile)) {
                    return false;
                }
                at = end + 1;
            }
            return true;
        }
    }
    auto number = [&](const char *prefix, auto &into) {
        std::size_t length = std::strlen(prefix);
        if (part.compare(0, length, prefix) != 0 || part.size() == length) {
            return false;
        }
        char *end = nullptr;
        unsigned long value = std::strtoul(part.c_str() + length, &end, 10);
        into = static_cast<std::remove_reference_t<decltype(into)>>(value);
        return *end == '\0';
    };
    if (part == "no-userns") {
        profile.userns = false;
    } else if (part == "userns-nocap") {
        profile.userns_capable = false;
    } else if (part == "no-close-range") {
        profile.close_range = false;
    } else if (part == "no-pidfd") {
        profile.pidfd = false;
    } else if (part == "no-notify") {
        profile.notify = false;
    } else if (part == "no-execveat") {
        profile.execveat = false;
    } else if (part.compare(0, 8, "release-") == 0 && part.size() > 8) {
        profile.release = part.substr(8);
    } else if (!number("landlock-", profile.landlock) &&
               !number("calls-from-", profile.calls_from)) {
        return false;
    }
    return true;
}

bool parse(const std::string &text, Profile &profile)
{
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find('+', at), text.size());
        if (!parse_part(text.substr(at, end - at), profile)) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

// A filter made of blocks, each of which refuses one call (with an argument's bits, or value,
// as given) and else falls through to the next; the last allows.
class Filter {
  public:
    // The call, with the error.
    void refuse(unsigned call, int error) { refuse_where(call, -1, 0, false, error); }
    // The call where its argument `arg` has any of `bits`.
    void refuse_bits(unsigned call, int arg, unsigned bits, int error)
    {
        refuse_where(call, arg, bits, false, error);
    }
    // The call where its argument `arg` is `value`.
    void refuse_value(unsigned call, int arg, unsigned value, int error)
    {
        refuse_where(call, arg, value, true, error);
    }
    // Every call from this number on (those since 5.1 have one number on every architecture).
    void refuse_from(unsigned call, int error)
    {
        load_number();
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, call, 0, 1));
        code_.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)));
    }

    bool install()
    {
        code_.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        sock_fprog program{static_cast<unsigned short>(code_.size()), code_.data()};
        return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
               prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    }

  private:
    void load_number()
    {
        code_.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    }

    void refuse_where(unsigned call, int arg, unsigned operand, bool equal, int error)
    {
        load_number();
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0,
                                 static_cast<std::uint8_t>(arg < 0 ? 1 : 3)));
        if (arg >= 0) {
            // The argument's low word (a little-endian machine's first): flags and small values.
            auto offset = static_cast<unsigned>(offsetof(seccomp_data, args) +
                                                sizeof(std::uint64_t) * static_cast<unsigned>(arg));
            code_.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
            code_.push_back(
                BPF_JUMP(BPF_JMP | (equal ? BPF_JEQ : BPF_JSET) | BPF_K, operand, 0, 1));
        }
        code_.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)));
    }

    std::vector<sock_filter> code_;
};

constexpr unsigned other_namespaces =
    CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWUTS | CLONE_NEWCGROUP;

Filter filter_for(const Profile &profile)
{
    Filter filter;
    if (profile.calls_from > 0) {
        filter.refuse_from(profile.calls_from, ENOSYS);
    }
    if (profile.landlock == 0) {
        for (unsigned call = landlock_create_ruleset; call <= landlock_restrict_self; ++call) {
            filter.refuse(call, ENOSYS);
        }
    }
    if (!profile.userns) { // as a system that restricts them says
        filter.refuse_bits(SYS_unshare, 0, CLONE_NEWUSER, EPERM);
        filter.refuse_bits(SYS_clone, 0, CLONE_NEWUSER, EPERM);
        filter.refuse(clone3, ENOSYS); // its flags are out of a filter's sight
    }
    if (!profile.userns_capable) {
        // The user namespace is made; whatever then needs a capability in it is refused.
        filter.refuse_bits(SYS_unshare, 0, other_namespaces, EPERM);
        filter.refuse_bits(SYS_clone, 0, other_namespaces, EPERM);
        filter.refuse(clone3, ENOSYS);
        filter.refuse(SYS_setns, EPERM);
        filter.refuse(SYS_mount, EPERM);
        filter.refuse(SYS_umount2, EPERM);
        filter.refuse(SYS_pivot_root, EPERM);
        for (unsigned call = open_tree; call <= fspick; ++call) {
            filter.refuse(call, EPERM);
        }
        filter.refuse(mount_setattr, EPERM);
    }
    if (!profile.close_range) {
        filter.refuse(close_range, ENOSYS);
    }
    if (!profile.pidfd) {
        for (unsigned call : {pidfd_send_signal, pidfd_open, pidfd_getfd}) {
            filter.refuse(call, ENOSYS);
        }
        constexpr unsigned by_pidfd = 3; // waitid's P_PIDFD
        filter.refuse_value(SYS_waitid, 0, by_pidfd, EINVAL);
    }
    if (!profile.execveat) {
        filter.refuse(SYS_execveat, ENOSYS);
    }
    if (!profile.notify) { // a flag, and a request, that such a kernel does not know
        filter.refuse_bits(SYS_seccomp, 1, SECCOMP_FILTER_FLAG_NEW_LISTENER, EINVAL);
        filter.refuse_value(SYS_seccomp, 0, SECCOMP_GET_NOTIF_SIZES, EINVAL);
    }
    return filter;
}

// The library that answers Landlock's version, beside this program.
std::string preloaded()
{
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return "";
    }
    std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + "libkernel_landlock.so";
}

} // namespace

int main(int argc, char **argv)
{
    Profile profile;
    if (argc < 3 || !parse(argv[1], profile)) {
        std::fputs("usage: kernel PROFILE COMMAND [ARG...]\n", stderr);
        return 2;
    }
    if (profile.landlock > 0 || !profile.userns_capable || !profile.release.empty()) {
        std::string library = preloaded();
        std::string abi = std::to_string(profile.landlock);
        if (access(library.c_str(), R_OK) != 0 || setenv("LD_PRELOAD", library.c_str(), 1) != 0 ||
            (profile.landlock > 0 && setenv("KERNEL_LANDLOCK_ABI", abi.c_str(), 1) != 0) ||
            (!profile.userns_capable && setenv("KERNEL_USERNS_NOCAP", "1", 1) != 0) ||
            (!profile.release.empty() &&
             setenv("KERNEL_RELEASE", profile.release.c_str(), 1) != 0)) {
            std::perror("kernel");
            return 2;
        }
    }
    if (!filter_for(profile).install()) {
        std::perror("kernel");
        return 2;
    }
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
