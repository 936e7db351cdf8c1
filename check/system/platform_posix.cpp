// The platform's parts on POSIX systems.
#include "system/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace check {
namespace {

extern "C" void on_signal(int signal)
{
    interrupt(signal);
}

} // namespace

std::vector<std::string> arguments(int argc, char **argv)
{
    return {argv, argv + argc};
}

bool output_is_terminal()
{
    return isatty(1) == 1;
}

bool terminal_takes_utf8()
{
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            std::string locale = value;
            std::transform(locale.begin(), locale.end(), locale.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return locale.find("utf-8") != std::string::npos ||
                   locale.find("utf8") != std::string::npos;
        }
    }
    return false;
}

bool terminal_takes_escapes()
{
    return true;
}

bool output_is_open()
{
    return fcntl(1, F_GETFD) >= 0;
}

bool user_language_is_portuguese()
{
    return false; // a locale variable says it, or nothing does
}

Console::Console() = default;
Console::~Console() = default;

std::string temporary_base()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

TempFolder::TempFolder()
{
    std::string name = temporary_base() + "/first-steps-check.XXXXXX";
    if (mkdtemp(name.data()) != nullptr) {
        path_ = name;
    } else {
        error_ = errno;
    }
}

TempFolder::~TempFolder()
{
    if (!path_.empty() && rmdir(path_.c_str()) != 0) { // most runs leave it empty
        remove_tree(path_);
    }
}

std::string default_compiler()
{
    const char *cxx = std::getenv("CXX");
    return cxx != nullptr && *cxx != '\0' ? cxx : "c++";
}

void catch_interruptions()
{
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

} // namespace check
