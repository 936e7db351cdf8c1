// A profile with a constant, where a semicolon is missing.
#include <cstdio>

int main()
{
    int age = 15 std::printf("Hello World! \n");
    std::printf("A idade de Telva e: %d\n", age);
    return 0;
}
