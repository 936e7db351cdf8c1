#include "system/fd.h"

#include <unistd.h>

namespace check {

void Fd::reset(int fd)
{
    if (fd_ >= 0) {
        close(fd_);
    }
    fd_ = fd;
}

} // namespace check
