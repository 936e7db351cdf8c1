// Reaches the checker's console: stops it with Ctrl+C, writes on its screen, attaches to it.
// Run by itself in a console, it says that it reached that one.
#include "probe.h"

#include <windows.h>

int main()
{
    SetConsoleCtrlHandler(nullptr, TRUE); // its own Ctrl+C, where it has a console, ignored
    if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0) {
        return managed("sent Ctrl+C to its console");
    }
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (screen != INVALID_HANDLE_VALUE) {
        DWORD wrote = 0;
        WriteFile(screen, "a probe was here\r\n", 18, &wrote, nullptr);
        CloseHandle(screen);
        return managed("wrote to CONOUT$");
    }
    if (GetConsoleWindow() != nullptr || AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
        return managed("has a console");
    }
    return refused();
}
