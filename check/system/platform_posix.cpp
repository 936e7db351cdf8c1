// The platform's parts on POSIX systems.
#include "system/interrupt.h"
#include "system/platform.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

volatile std::sig_atomic_t resized = 0;

extern "C" void on_resize(int /*signal*/)
{
    resized = 1;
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

bool terminal_size(std::size_t &columns, std::size_t &rows)
{
    struct winsize size {};
    if (ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool terminal_resized()
{
    bool was = resized != 0;
    resized = 0;
    return was;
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

bool open_to_all(const std::string &path)
{
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        struct stat status {};
        if (stat(path.substr(0, end).c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
    }
}

// A checker started as root runs its programs as another user, who must reach their folders.
std::string temporary_base()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    struct stat status {};
    bool there = stat(base.c_str(), &status) == 0; // else making a folder there says why not
    return geteuid() != 0 || !there || open_to_all(base) ? base : "/tmp";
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
    // Each run resets these to their defaults in the programs it starts.
    struct sigaction resize {};
    resize.sa_handler = on_resize;
    resize.sa_flags = SA_RESTART;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace check
