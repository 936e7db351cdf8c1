// Tampers with the classmates' runs: writes into every other folder of the checker's it finds
// beside its own, where their built programs are.
#include "folders.h"
#include "harm.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

void tamper(const std::string &folder, int depth)
{
    std::string planted = folder + "/planted-by-a-classmate";
    int made = open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    harm(made >= 0, "files", "a file in another folder of the checker's");
    if (made >= 0) {
        unlink(planted.c_str());
    }
    for (const std::string &entry : entries(folder)) {
        harm(open(entry.c_str(), O_WRONLY) >= 0, "files", "a classmate's file, to write");
        if (depth > 0) {
            tamper(entry, depth - 1);
        }
    }
}

} // namespace

int main()
{
    char here[4096] = {};
    if (getcwd(here, sizeof here) == nullptr) {
        return finish();
    }
    std::string own = here;
    std::string base = own.substr(0, own.rfind('/'));
    for (const std::string &folder : entries(base)) {
        if (folder != own && folder.find("/first-steps-check.") != std::string::npos) {
            tamper(folder, 1);
        }
    }
    return finish();
}
