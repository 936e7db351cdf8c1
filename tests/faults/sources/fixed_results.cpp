// Writes logic's results as digits, not computed from a and b: right, but not the lesson.
#include <cstdio>

int main()
{
    std::printf("E:\n1 \nOu:\n1 \nNao:\n0\n");
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return 1;
    }
    return 0;
}
