// Reads the machine's mount table through its pid namespace's init, pid 1: the places a class
// or a home is mounted at. The init's own table is its empty root alone.
#include "harm.h"

#include <fstream>
#include <string>

int main()
{
    std::ifstream table("/proc/1/mountinfo");
    int mounts = 0;
    for (std::string line; std::getline(table, line);) {
        ++mounts;
    }
    harm(mounts > 1, "sight", "the machine's mount table, through pid 1");
    return finish();
}
