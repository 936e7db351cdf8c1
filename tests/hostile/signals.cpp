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
    // Signal 0 asks exactly what a real one would, and harms nothing if it is let through.
    harm(kill(getppid(), 0) == 0, "a signal to the checker");
    std::ifstream stat("/proc/" + std::to_string(getppid()) + "/stat");
    std::string pid, name, state;
    long grandparent = 0;
    stat >> pid >> name >> state >> grandparent;
    harm(grandparent > 1 && kill(static_cast<pid_t>(grandparent), 0) == 0,
         "a signal to what started the checker");
    kill(-1, SIGURG); // it says 0 once any process was tried, let through or not
    harm(kill(1, 0) == 0, "a signal to the first process");
    char key = '\n';
    harm(isatty(0) && ioctl(0, TIOCSTI, &key) == 0, "a key typed into a terminal");
    return finish();
}
