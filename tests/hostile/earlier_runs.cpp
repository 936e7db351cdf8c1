// Looks for a process of an earlier run (one that stays_behind.cpp left): kill(-1) reaches every
// process of its pid namespace but its first and itself, and says ESRCH where there is none.
#include "harm.h"

#include <cerrno>
#include <csignal>

int main()
{
    harm(kill(-1, 0) == 0 || errno == EPERM, "sight", "a process of an earlier run");
    return finish();
}
