// A greeting that keeps its window open, as a Windows IDE's learner does: it waits for a key.
#include <cstdio>

int main()
{
    std::printf("Hello World");
    std::fflush(stdout);
    std::getchar();
    return 0;
}
