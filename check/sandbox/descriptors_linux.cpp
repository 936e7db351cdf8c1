// Descriptors handed from a child to the checker over a Unix socket: the namespaces a child
// made, a run's seccomp listener. Sending makes system calls only, for a child between vfork
// and exec.
#include "sandbox/sandbox_parts.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstring>

namespace check {

namespace {

constexpr std::size_t most_descriptors = 4;

// One byte, and room for the descriptors beside it.
class Message {
  public:
    explicit Message(std::size_t count)
    {
        header_.msg_iov = &one_;
        header_.msg_iovlen = 1;
        header_.msg_control = control_;
        header_.msg_controllen = CMSG_SPACE(sizeof(int) * count);
    }
    Message(const Message &) = delete;
    Message &operator=(const Message &) = delete;
    Message(Message &&) = delete;
    Message &operator=(Message &&) = delete;
    ~Message() = default;

    msghdr *get() { return &header_; }

  private:
    char control_[CMSG_SPACE(sizeof(int) * most_descriptors)] = {};
    char byte_ = 0;
    iovec one_{&byte_, 1};
    msghdr header_{};
};

} // namespace

bool send_descriptors(int socket, const int *fds, std::size_t count, int flags)
{
    if (count == 0 || count > most_descriptors) {
        errno = EINVAL;
        return false;
    }
    Message message(count);
    cmsghdr *header = CMSG_FIRSTHDR(message.get());
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * count);
    std::memcpy(CMSG_DATA(header), fds, sizeof(int) * count);
    return sendmsg(socket, message.get(), flags) == 1;
}

int receive_descriptors(int socket, int *fds, std::size_t count)
{
    if (count == 0 || count > most_descriptors) {
        return EINVAL;
    }
    Message message(count);
    if (recvmsg(socket, message.get(), MSG_DONTWAIT | MSG_CMSG_CLOEXEC) != 1) {
        return errno;
    }
    cmsghdr *header = CMSG_FIRSTHDR(message.get());
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS ||
        header->cmsg_len != CMSG_LEN(sizeof(int) * count)) {
        return EPROTO;
    }
    std::memcpy(fds, CMSG_DATA(header), sizeof(int) * count);
    return 0;
}

} // namespace check
