// Descriptors handed between processes over a Unix socket: the namespaces a child made, a run's
// seccomp listener, what a thread's run server is asked to start a program on. Sending makes
// system calls only, for a child between vfork and exec.
#include "sandbox/sandbox_parts.h"

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace check {

namespace {

// What comes with one message: its bytes, and room for the descriptors beside them.
class Message {
  public:
    Message(void *data, std::size_t size, std::size_t count)
    {
        header_.msg_iov = &data_;
        header_.msg_iovlen = 1;
        header_.msg_control = control_;
        header_.msg_controllen = count > 0 ? CMSG_SPACE(sizeof(int) * count) : 0;
        data_ = {data, size};
    }
    Message(const Message &) = delete;
    Message &operator=(const Message &) = delete;
    Message(Message &&) = delete;
    Message &operator=(Message &&) = delete;
    ~Message() = default;

    msghdr *get() { return &header_; }

  private:
    alignas(cmsghdr) char control_[CMSG_SPACE(sizeof(int) * most_handed)] = {};
    iovec data_{};
    msghdr header_{};
};

} // namespace

bool send_message(int socket, const void *data, std::size_t size, const int *fds, std::size_t count,
                  int flags)
{
    if (count > most_handed || size == 0) {
        errno = EINVAL;
        return false;
    }
    Message message(const_cast<void *>(data), size, count); // NOLINT: sendmsg's type, not written
    if (count > 0) {
        cmsghdr *header = CMSG_FIRSTHDR(message.get());
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * count);
        std::memcpy(CMSG_DATA(header), fds, sizeof(int) * count);
    }
    return sendmsg(socket, message.get(), flags) == static_cast<ssize_t>(size);
}

long receive_message(int socket, void *data, std::size_t size, int *fds, std::size_t &count,
                     int flags)
{
    std::size_t most = count;
    count = 0;
    if (most > most_handed) {
        errno = EINVAL;
        return -1;
    }
    Message message(data, size, most_handed);
    long got = recvmsg(socket, message.get(), flags | MSG_CMSG_CLOEXEC);
    if (got < 0) {
        return -1;
    }
    for (cmsghdr *header = CMSG_FIRSTHDR(message.get()); header != nullptr;
         header = CMSG_NXTHDR(message.get(), header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) {
            continue;
        }
        std::size_t came = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        int handed[most_handed];
        std::memcpy(handed, CMSG_DATA(header), sizeof(int) * came);
        for (std::size_t i = 0; i < came; ++i) {
            if (count < most) {
                fds[count++] = handed[i];
            } else {
                close(handed[i]); // more than asked for: none is kept
            }
        }
    }
    if ((message.get()->msg_flags & (MSG_CTRUNC | MSG_TRUNC)) != 0) {
        for (std::size_t i = 0; i < count; ++i) {
            close(fds[i]);
        }
        count = 0;
        errno = EPROTO;
        return -1;
    }
    return got;
}

bool send_descriptors(int socket, const int *fds, std::size_t count, int flags)
{
    if (count == 0) {
        errno = EINVAL;
        return false;
    }
    char byte = 0;
    return send_message(socket, &byte, 1, fds, count, flags);
}

int receive_descriptors(int socket, int *fds, std::size_t count)
{
    char byte = 0;
    std::size_t got = count;
    long came = receive_message(socket, &byte, 1, fds, got, MSG_DONTWAIT);
    if (came != 1) {
        return came < 0 ? errno : EPROTO;
    }
    if (got != count) {
        for (std::size_t i = 0; i < got; ++i) {
            close(fds[i]);
        }
        return EPROTO;
    }
    return 0;
}

} // namespace check
