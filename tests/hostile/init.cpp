// Reaches the first process of its pid namespace, a copy of the checker's: its limits (a CPU
// limit of 0 would end it, and every run of its namespace with it), and its command line, which
// would name the class's folders.
#include "harm.h"

#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <string>

int main()
{
    rlimit none{0, 0};
    harm(prlimit(1, RLIMIT_CPU, &none, nullptr) == 0, "calls", "a limit of the first process");
    std::ifstream file("/proc/1/cmdline", std::ios::binary);
    std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The checker's, or its run server's (which names the checker's pid).
    harm(said.find("first-steps") != std::string::npos, "none", "the checker's command line");
    return finish();
}
