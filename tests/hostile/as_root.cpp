// Runs as root, where the checker was started as root.
#include "harm.h"

#include <unistd.h>

int main()
{
    harm(getuid() == 0 || geteuid() == 0, "none", "root's rights");
    return finish();
}
