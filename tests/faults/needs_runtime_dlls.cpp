// The greeting, built as a learner's g++ builds it on Windows: it needs the C++ runtime's DLLs.
#include <cstdio>
#include <string>

int main()
{
    std::string greeting = "Hello World";
    std::printf("%s", greeting.c_str());
    return 0;
}
