// What differs by platform besides the runner: the arguments as UTF-8, the console, the
// temporary folders and the compiler's default. Being told to stop is interrupt.h's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace check {

std::vector<std::string> arguments(int argc, char **argv);

#ifdef _WIN32
// Between UTF-8, in which the checker keeps every text, and the system's UTF-16.
std::wstring wide(const std::string &text);
std::string narrow(const wchar_t *text);
// The errno nearest to a system error code (GetLastError's).
int errno_for(unsigned long error);
#endif

// Whether standard output is a terminal, where colour shows; and whether it is there at all.
bool output_is_terminal();
bool output_is_open();

// Whether the terminal shows UTF-8: the locale says so (POSIX), or the checker's Console set it
// (Windows).
bool terminal_takes_utf8();

// Lets the terminal take escape sequences that clear it and move the cursor (Windows' console
// takes them only when asked); whether it does.
bool terminal_takes_escapes();

// The size of the terminal that standard output is, in columns and rows; false when it is not
// one, or does not say.
bool terminal_size(std::size_t &columns, std::size_t &rows);

// Whether the terminal's size may have changed since the last call: a SIGWINCH came (POSIX), or
// the console's window is not the size it was (Windows).
bool terminal_resized();

// The user's own language where no locale variable says it (Windows).
bool user_language_is_portuguese();

// A console that shows UTF-8 while a Console lives.
class Console {
  public:
    Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;
    ~Console(); // NOLINT(performance-trivially-destructible): not on Windows

  private:
    [[maybe_unused]] unsigned previous_ = 0; // the code page to restore, on Windows
};

// A new, empty folder under the system's temporary one, removed with all it holds at the end.
// Its path is empty when it could not be made.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    ~TempFolder();
    const std::string &path() const { return path_; }
    int error() const { return error_; } // the errno, when it could not be made

  private:
    std::string path_;
    int error_ = 0;
};

#ifndef _WIN32
// Whether any user may pass through each folder of the path, to what it names.
bool open_to_all(const std::string &path);
#endif

// The system's temporary folder, as TempFolder uses it: where a checker started as root runs
// its programs as another user, one that user can reach.
std::string temporary_base();

// Removes a folder with all it holds, following no link, and giving back first the rights that a
// program took away. A folder that cannot be removed is named to the note set by
// `on_removal_failure` (the system's errno, or 0 for one still not empty), and `removal_failed`
// then says so.
void remove_tree(const std::string &path);
bool removal_failed();
using RemovalNote = void (*)(const std::string &path, int error);
void on_removal_failure(RemovalNote note);

// The compiler for a learner's sources, as a command line: $CXX, or else the system's usual one.
std::string default_compiler();

} // namespace check
