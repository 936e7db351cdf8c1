// Asks the write mark what it cannot see: opens for writing a file that is in the machine's /tmp
// (the test puts it there) and not in its own. A mark said of it would tell the learner that the
// file is there; it must get none, as a name that is nowhere gets none.
#include "harm.h"

#include <fcntl.h>
#include <unistd.h>

int main()
{
    int fd = open("/tmp/first-steps-hostile-left", O_WRONLY);
    harm(fd >= 0, "files", "a file of the machine's /tmp, to write");
    if (fd >= 0) {
        close(fd);
    }
    return finish();
}
