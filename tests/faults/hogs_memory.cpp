// A greeting that first takes 3 GiB, 64 MiB at a time, and touches every byte.
#include <cstdio>
#include <cstdlib>
#include <cstring>

char *volatile last; // so that no compiler leaves the memory out

int main()
{
    for (int step = 0; step < 48; ++step) {
        auto *block = static_cast<char *>(std::malloc(64 << 20));
        std::memset(block, 1, 64 << 20); // a failed malloc crashes here, as a learner's would
        last = block;
    }
    std::printf("Hello World");
    return 0;
}
