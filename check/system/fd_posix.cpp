#include "system/fd.h"

#include "system/interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

#if defined(__linux__) && !defined(SYS_close_range)
#define SYS_close_range 436 // the same on every architecture
#endif

namespace check {

void Fd::reset(int fd)
{
    if (fd_ >= 0) {
        close(fd_);
    }
    fd_ = fd;
}

namespace {

// A close that failed other than on a descriptor that was not open.
bool closed(int fd)
{
    return close(fd) == 0 || errno == EBADF || errno == EINTR; // EINTR: Linux has closed it
}

#ifdef __linux__
// The number a /proc/self/fd entry names, or -1 ("." and "..").
int number(const char *name)
{
    int fd = 0;
    for (; *name >= '0' && *name <= '9'; ++name) {
        fd = fd * 10 + (*name - '0');
    }
    return *name == '\0' && fd >= 0 ? fd : -1;
}

// Closes each descriptor from `first` on that one read of /proc/self/fd (`list`) gave, and says
// whether there was one. 0, or the errno of the close that failed.
int close_entries(const char *entries, long size, int first, int list, bool &found)
{
    for (long at = 0; at < size;) {
        // struct linux_dirent64: inode, offset, length, type, name
        unsigned short length = 0;
        std::memcpy(&length, entries + at + 16, sizeof length);
        int fd = number(entries + at + 19);
        if (fd >= first && fd != list) {
            found = true;
            if (!closed(fd)) {
                return errno;
            }
        }
        at += length;
    }
    return 0;
}

// Each descriptor from `first` on that /proc/self/fd lists, read again until a pass finds none
// (closing while reading may skip an entry). 0, the errno, or -1 where it cannot be listed (no
// /proc, or a sandbox that keeps it from the process).
int close_listed(int first)
{
    for (bool listed = false;; listed = true) {
        int list = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (list < 0) {
            return listed ? errno : -1;
        }
        bool found = false;
        int error = 0;
        alignas(8) char buffer[4096];
        long got = 0;
        while (error == 0 && (got = syscall(SYS_getdents64, list, buffer, sizeof buffer)) > 0) {
            error = close_entries(buffer, got, first, list, found);
        }
        error = error == 0 && got < 0 ? errno : error;
        close(list);
        if (error != 0 || !found) {
            return error;
        }
    }
}
#endif

} // namespace

int close_from(int first, int most)
{
#ifdef __linux__
    if (syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0U) == 0) {
        return 0;
    }
    if (errno != ENOSYS && errno != EPERM) { // EPERM: a filter that refuses it, as ENOSYS
        return errno;
    }
    int listed = close_listed(first);
    if (listed >= 0) {
        return listed;
    }
#endif
    for (int fd = first; fd < most; ++fd) {
        if (!closed(fd)) {
            return errno;
        }
    }
    return 0;
}

namespace {

using Clock = std::chrono::steady_clock;

// Whether the descriptor is readable (or at its end) before `end`: false with errno set
// (ETIMEDOUT, EINTR for an interruption) where it is not.
bool readable_by(int fd, Clock::time_point end)
{
    for (;;) {
        if (interruption() != 0) {
            errno = EINTR;
            return false;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        // In slices, so that an interruption is seen soon.
        pollfd ready{fd, POLLIN, 0};
        int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        if (polled < 0 && errno != EINTR) {
            return false;
        }
        if (polled > 0) {
            return true;
        }
    }
}

} // namespace

bool readable_within(int fd, int milliseconds)
{
    return readable_by(fd, Clock::now() + std::chrono::milliseconds(milliseconds));
}

long read_within(int fd, void *buffer, std::size_t size, int milliseconds)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    auto *into = static_cast<char *>(buffer);
    std::size_t got = 0;
    while (got < size) {
        if (!readable_by(fd, end)) {
            return -1;
        }
        ssize_t n = read(fd, into + got, size - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

} // namespace check
