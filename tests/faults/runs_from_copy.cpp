// The greeting, built as a learner's g++ builds it on Windows, which says where it runs from when
// that is not a copy in the folder it runs in, beside copies of its compiler's DLLs.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The folder of a loaded module's file, in capitals; empty where it is not loaded.
std::wstring folder_of(HMODULE module)
{
    wchar_t path[MAX_PATH];
    DWORD length = module != nullptr ? GetModuleFileNameW(module, path, MAX_PATH) : 0;
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L"\\/") == std::wstring::npos ? 0
                                                                   : folder.find_last_of(L"\\/"));
    CharUpperW(folder.data());
    return folder;
}

} // namespace

int main()
{
    wchar_t current[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring here(current, length);
    CharUpperW(here.data());
    std::wstring program = folder_of(GetModuleHandleW(nullptr));
    std::wstring runtime = folder_of(GetModuleHandleW(L"libstdc++-6.dll"));
    std::string greeting = "Hello World";
    if (program != here || runtime != here) {
        std::printf("%s, run from %ls with its C++ runtime in %ls, not from %ls", greeting.c_str(),
                    program.c_str(), runtime.c_str(), here.c_str());
        return 0;
    }
    std::printf("%s", greeting.c_str());
    return 0;
}
