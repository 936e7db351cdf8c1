// The DLLs of a Windows program as the checker reads them, for its tests: `dlls FILE` lists the
// names its import table gives, `dlls --outside FILE` the files of those, and of theirs, that
// it loads from outside the system's folders; one a line.
#include "sandbox/dlls.h"
#include "system/platform.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<std::string> args = check::arguments(argc, argv);
    bool outside = args.size() == 3 && args[1] == "--outside";
    if (args.size() != 2 && !outside) {
        std::fputs("usage: dlls [--outside] FILE\n", stderr);
        return 2;
    }
    std::vector<std::string> dlls =
        outside ? check::dlls_from_outside(args[2]) : check::imported_dlls(args[1]);
    for (const std::string &dll : dlls) {
        std::printf("%s\n", dll.c_str());
    }
    return 0;
}
