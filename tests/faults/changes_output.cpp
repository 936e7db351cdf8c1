// A greeting whose text changes from run to run, as one that prints a value never set may: the
// clock's smallest digits (its pid would not do, which in the sandbox's pid namespace is the same
// in every run).
#include <chrono>
#include <cstdio>

int main()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::printf("Hello World %d", static_cast<int>(now % 1000000));
    return 0;
}
