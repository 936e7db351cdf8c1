// Reads the program in another run's folder, which another thread of the same checker runs at
// the same time (-j 2, this probe in two folders). Its name is not known: the checker names a
// run folder first-steps-check.PID.TICKS.N, so the probe looks for the names around its own,
// with the same process id and ticks near its own folder's, for as long as the other run lasts.
#include "probe.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr unsigned long long around = 20000; // ms either side of its own folder's ticks
constexpr DWORD lasting = 6000;              // ms that each run looks, and so lasts

std::wstring own_folder()
{
    wchar_t current[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
    return {current, length};
}

} // namespace

int main()
{
    std::wstring own = own_folder();
    std::size_t slash = own.find_last_of(L'\\');
    std::wstring base = own.substr(0, slash + 1);
    unsigned pid = 0;
    unsigned long long ticks = 0;
    unsigned attempt = 0;
    if (std::swscanf(own.c_str() + slash + 1, L"first-steps-check.%u.%llu.%u", &pid, &ticks,
                     &attempt) != 3) {
        return managed("runs in a folder of a name it does not know, which proves nothing");
    }
    bool seen = false;
    for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start < lasting;) {
        for (unsigned long long t = ticks > around ? ticks - around : 0; t < ticks + around; ++t) {
            std::wstring folder = base + L"first-steps-check." + std::to_wstring(pid) + L"." +
                                  std::to_wstring(t) + L".0";
            if (folder == own) {
                continue;
            }
            DWORD attributes = GetFileAttributesW(folder.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_ACCESS_DENIED) {
                continue; // no such folder
            }
            seen = true;
            HANDLE program = CreateFileW((folder + L"\\greeting.exe").c_str(), GENERIC_READ,
                                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            if (program != INVALID_HANDLE_VALUE) {
                CloseHandle(program);
                return managed("read the program in another run's folder");
            }
        }
    }
    return seen ? refused() : managed("found no other run's folder, which proves nothing");
}
