// A stand-in for g++ on Windows, where none runs under Wine: it checks that it was called as the
// checker calls a compiler, then "builds" the program by copying BUILT to the -o file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    const char *output = nullptr;
    bool whole = false;
    for (int i = 1; i < argc; ++i) {
        whole = whole || std::strcmp(argv[i], "-static") == 0;
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        }
    }
    const char *tmp = std::getenv("TMP");
    std::error_code error;
    const char *wrong = !whole              ? "not linked -static"
                        : output == nullptr ? "no -o"
                        : tmp == nullptr || !fs::equivalent(tmp, fs::current_path(), error)
                            ? "TMP is not the folder it runs in"
                        : !fs::exists(argv[argc - 1]) ? "the source is not in the folder it runs in"
                                                      : nullptr;
    if (wrong != nullptr) {
        std::fprintf(stderr, "stand-in: error: %s\n", wrong);
        return 1;
    }
    fs::copy_file(BUILT, output, fs::copy_options::overwrite_existing, error);
    return error ? 1 : 0;
}
