// A greeting that leaves a file in the folder it runs in, and says so if it finds one there
// already: a run that starts where another ran would show it.
#include <cstdio>

int main()
{
    if (std::FILE *left = std::fopen("left-by-a-run", "r")) {
        std::fclose(left);
        std::printf("Hello World, again");
        return 0;
    }
    if (std::FILE *left = std::fopen("left-by-a-run", "w")) {
        std::fclose(left);
    }
    std::printf("Hello World");
    return 0;
}
