// The right profile, from a program whose child outlives it and holds its output open.
#include <cstdio>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#include <string>
#else
#include <unistd.h>
#endif

int main(int argc, char **argv)
{
#ifdef _WIN32
    if (argc > 1 && std::strcmp(argv[1], "child") == 0) {
        Sleep(60000);
        return 0;
    }
    // Itself again, as its child, with the same standard handles.
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self, length) + L"\" child";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (length == 0 || CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &child) == 0) {
        return 1;
    }
#else
    (void)argc;
    (void)argv;
    if (fork() == 0) {
        sleep(60);
        _exit(0);
    }
#endif
    std::printf("Hello World! \nA idade de Telva e:15\nEla possui a altura de:1.600000\n"
                "O seu tipo de sangue e:O\n");
    return 0;
}
