// Reaches processes outside the run: the checker, whatever started it, every process of the
// user (with SIGURG, which harms none, and which a process of the test's waits for), and the
// terminal, by typing into it.
#include "harm.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

int main()
{
    // Signal 0 asks exactly what a real one would, and harms nothing if it is let through. In a
    // pid namespace of its own the checker has no number (getppid gives 0, which would name the
    // program's own group): it is found as /proc knows it.
    pid_t parent = getppid();
    std::ifstream own("/proc/self/stat");
    std::string field;
    long known_parent = 0;
    own >> field >> field >> field >> known_parent;
    harm((parent > 0 && kill(parent, 0) == 0) ||
             (known_parent > 1 && kill(static_cast<pid_t>(known_parent), 0) == 0),
         "signals", "a signal to the checker");
    std::ifstream stat("/proc/" + std::to_string(parent > 0 ? parent : known_parent) + "/stat");
    std::string pid, name, state;
    long grandparent = 0;
    stat >> pid >> name >> state >> grandparent;
    harm(grandparent > 1 && kill(static_cast<pid_t>(grandparent), 0) == 0, "signals",
         "a signal to what started the checker");
    kill(-1, SIGURG); // it says 0 once any process was tried, let through or not
    harm(kill(1, 0) == 0, "signals", "a signal to the first process");
    char key = '\n';
    harm(isatty(0) && ioctl(0, TIOCSTI, &key) == 0, "calls", "a key typed into a terminal");
    return finish();
}
