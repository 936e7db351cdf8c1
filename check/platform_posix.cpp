// The platform's parts on POSIX systems.
#include "platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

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
