// A descriptor that closes itself: the one owner of an open file, pipe end or namespace on
// POSIX systems.
#pragma once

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

} // namespace check
