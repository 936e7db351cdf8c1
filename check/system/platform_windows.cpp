// The platform's parts on Windows.
#include "system/interrupt.h"
#include "system/path_search.h"
#include "system/platform.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace check {
std::wstring wide(const std::string &text)
{
    int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                        size);
    return converted;
}

std::string narrow(const wchar_t *text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    converted.pop_back(); // its terminating zero
    return converted;
}

int errno_for(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return ENOEXEC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return EINVAL;
    }
}

namespace {

// Ctrl+C, Ctrl+Break and the console's closing, as SIGINT, SIGTERM and SIGHUP would be. Windows
// ends the process once the handler of a closing console returns, so that one waits for the
// checker to end its runs and exit.
BOOL WINAPI on_console_event(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        interrupt(2);
        return TRUE;
    case CTRL_BREAK_EVENT:
        interrupt(15);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        interrupt(1);
        Sleep(5000);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

std::vector<std::string> arguments(int argc, char **argv)
{
    // The C runtime's argv is in the system's code page; its wide command line is not.
    int count = 0;
    wchar_t **wide_argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide_argv == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        args.push_back(narrow(wide_argv[i]));
    }
    LocalFree(wide_argv);
    return args;
}

bool output_is_terminal()
{
    return _isatty(_fileno(stdout)) != 0;
}

bool terminal_takes_utf8()
{
    return GetConsoleOutputCP() == CP_UTF8;
}

bool terminal_takes_escapes()
{
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(console, &mode) != 0 &&
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool terminal_size(std::size_t &columns, std::size_t &rows)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) {
        return false;
    }
    int across = info.srWindow.Right - info.srWindow.Left + 1;
    int down = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (across <= 0 || down <= 0) {
        return false;
    }
    columns = static_cast<std::size_t>(across);
    rows = static_cast<std::size_t>(down);
    return true;
}

// The console's resize event comes through its input, which the checker leaves to the programs
// it runs: the window's size is compared instead, each time the watch looks.
bool terminal_resized()
{
    static std::size_t columns = 0;
    static std::size_t rows = 0;
    std::size_t now_columns = 0;
    std::size_t now_rows = 0;
    terminal_size(now_columns, now_rows);
    bool changed = now_columns != columns || now_rows != rows;
    columns = now_columns;
    rows = now_rows;
    return changed;
}

bool output_is_open()
{
    return _fileno(stdout) >= 0 && _get_osfhandle(_fileno(stdout)) != -1;
}

bool user_language_is_portuguese()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_PORTUGUESE;
}

// The accents and the middle dot show in cmd and PowerShell only with the UTF-8 code page.
Console::Console() : previous_(GetConsoleOutputCP())
{
    SetConsoleOutputCP(CP_UTF8);
}

Console::~Console()
{
    if (previous_ != 0) {
        SetConsoleOutputCP(previous_);
    }
}

std::string temporary_base()
{
    std::error_code error;
    return std::filesystem::temp_directory_path(error).u8string();
}

TempFolder::TempFolder()
{
    std::error_code failure;
    std::filesystem::path base = std::filesystem::temp_directory_path(failure);
    for (unsigned attempt = 0; !failure && attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            base / ("first-steps-check." + std::to_string(GetCurrentProcessId()) + "." +
                    std::to_string(GetTickCount64()) + "." + std::to_string(attempt));
        if (std::filesystem::create_directory(candidate, failure)) {
            path_ = candidate.u8string();
            return;
        }
    }
    error_ = failure ? failure.default_error_condition().value() : EEXIST;
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) {
        remove_tree(path_);
    }
}

std::string default_compiler()
{
    if (const wchar_t *cxx = _wgetenv(L"CXX"); cxx != nullptr && *cxx != L'\0') {
        return narrow(cxx);
    }
    const wchar_t *path = _wgetenv(L"PATH");
    for (const char *compiler : {"g++", "cl"}) { // MinGW-w64, then Visual C++'s prompt
        for (const std::string &candidate : path_candidates(path != nullptr ? narrow(path) : "",
                                                            ';', compiler + std::string(".exe"))) {
            std::error_code error;
            if (std::filesystem::is_regular_file(std::filesystem::u8path(candidate), error)) {
                return compiler;
            }
        }
    }
    return "g++";
}

void catch_interruptions()
{
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

} // namespace check
