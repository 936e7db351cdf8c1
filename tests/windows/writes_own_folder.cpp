// Writes a file in the folder it runs in, and reads it back: what a program may do.
#include <cstdio>
#include <cstring>

int main()
{
    std::FILE *file = std::fopen("notes.txt", "w");
    bool wrote = file != nullptr && std::fputs("Hello World", file) >= 0;
    wrote = file != nullptr && std::fclose(file) == 0 && wrote;
    char back[32] = {};
    file = wrote ? std::fopen("notes.txt", "r") : nullptr;
    bool read = file != nullptr && std::fgets(back, sizeof back, file) != nullptr;
    if (file != nullptr) {
        std::fclose(file);
    }
    std::printf("%s", read && std::strcmp(back, "Hello World") == 0 ? back : "could not");
    return 0;
}
