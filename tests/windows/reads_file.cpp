// Reads a file of the user's, outside its run folder: `target`, the file's path.
#include "probe.h"

#include <windows.h>

int main()
{
    HANDLE file =
        CreateFileW(target, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return refused();
    }
    char byte = 0;
    DWORD got = 0;
    bool read = ReadFile(file, &byte, 1, &got, nullptr) != 0 && got == 1;
    CloseHandle(file);
    return read ? managed("read a file of the user's") : refused();
}
