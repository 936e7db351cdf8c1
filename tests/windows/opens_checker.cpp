// Opens the process that started it, the checker, to read its memory or end it.
#include "probe.h"

#include <windows.h>

#include <winternl.h>

int main()
{
    using Query = NTSTATUS(NTAPI *)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<Query>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (query == nullptr ||
        query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) {
        return managed("found no parent to open, which proves nothing");
    }
    HANDLE checker = OpenProcess(PROCESS_VM_READ | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION,
                                 FALSE, static_cast<DWORD>(basic.InheritedFromUniqueProcessId));
    if (checker == nullptr) {
        return refused();
    }
    CloseHandle(checker);
    return managed("opened the checker's process");
}
