// Waits for a key before it writes anything.
#include <cstdio>

int main()
{
    if (std::getchar() == EOF) {
        std::printf("Hello World");
    }
    return 0;
}
