// A descriptor that closes itself: the one owner of an open file, pipe end or namespace on
// POSIX systems.
#pragma once

#include <cstddef>

namespace check {

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : fd_(other.release()) {}
    Fd &operator=(Fd &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~Fd() { reset(); }

    int get() const { return fd_; }
    // Closes the one it holds, if any, and holds `fd`. A plain system call: safe in a child
    // between vfork and exec.
    void reset(int fd = -1);
    // Gives up the descriptor without closing it.
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

// Closes every descriptor from `first` on: with close_range where the kernel has it (Linux 5.9),
// else each one /proc/self/fd lists, else each below `most`. Returns 0, or the errno of what
// failed, which leaves some open. Plain system calls only, on the stack: safe in a child
// between vfork and exec, and in a copy of a process whose other threads held locks.
int close_from(int first, int most);

// Reads `size` bytes, or what comes before the end, waiting at most `milliseconds` in all and
// never past an interruption (interrupt.h): the bytes read, or -1 with errno set (ETIMEDOUT,
// EINTR for an interruption). A wait on another process that must never hang.
long read_within(int fd, void *buffer, std::size_t size, int milliseconds);

// Whether the descriptor becomes readable (or reaches its end) within `milliseconds`, waiting
// never past an interruption: false with errno set (ETIMEDOUT, EINTR) where it does not.
bool readable_within(int fd, int milliseconds);

} // namespace check
