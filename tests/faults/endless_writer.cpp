// A greeting in a loop that never ends: the usual beginner's mistake.
#include <cstdio>

int main()
{
    for (;;) {
        std::fputs("Hello World", stdout);
    }
}
