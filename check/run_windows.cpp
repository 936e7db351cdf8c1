// The runner on Windows: CreateProcess, a job object for each run that ends every process it
// started, and a thread for each pipe it reads.
#include "run.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace check {
namespace {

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

// A handle that closes itself.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle = nullptr)
    {
        if (valid()) {
            CloseHandle(handle_);
        }
        handle_ = handle;
    }

  private:
    HANDLE handle_ = nullptr;
};

int errno_for(DWORD error)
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
    default:
        return EINVAL;
    }
}

std::filesystem::path path_of(const std::string &name)
{
    return std::filesystem::u8path(name);
}

// A command with no folder in its name is looked for on PATH only: never in the current folder,
// which may be a learner's.
std::wstring find_command(const std::string &name)
{
    std::error_code error;
    if (name.find_first_of("\\/:") != std::string::npos) {
        std::filesystem::path full = std::filesystem::absolute(path_of(name), error);
        return error ? wide(name) : full.wstring();
    }
    const wchar_t *path = _wgetenv(L"PATH");
    std::wstring_view dirs = path != nullptr ? path : L"";
    while (!dirs.empty()) {
        std::size_t semicolon = std::min(dirs.find(L';'), dirs.size());
        std::filesystem::path dir(dirs.substr(0, semicolon));
        dirs.remove_prefix(std::min(semicolon + 1, dirs.size()));
        for (const wchar_t *extension : {L"", L".exe"}) {
            std::filesystem::path candidate = dir / (wide(name) + extension);
            if (!dir.empty() && std::filesystem::is_regular_file(candidate, error)) {
                return candidate.wstring();
            }
        }
    }
    return wide(name);
}

// One argument as the C runtimes and CommandLineToArgvW read it back.
std::wstring as_argument(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        text += c;
        backslashes = 0;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

// The environment block: the checker's own for a trusted tool; else only what Windows itself
// needs to start a program.
std::wstring environment_block(const Launch &launch)
{
    std::wstring block;
    if (launch.inherit_environment) {
        wchar_t *own = GetEnvironmentStringsW();
        for (const wchar_t *variable = own; variable != nullptr && *variable != L'\0';
             variable += wcslen(variable) + 1) {
            block += variable;
            block += L'\0';
        }
        FreeEnvironmentStringsW(own);
    } else if (const wchar_t *root = _wgetenv(L"SystemRoot"); root != nullptr) {
        block += std::wstring(L"SystemRoot=") + root + L'\0';
    }
    return block + L'\0';
}

// Reads a pipe to its end and keeps at most `limit` bytes of it; past them, ends the job.
void read_all(HANDLE pipe, std::string &into, std::size_t limit, std::atomic<bool> &over,
              HANDLE job)
{
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
        std::size_t room = limit - into.size();
        into.append(buffer, std::min<std::size_t>(got, room));
        if (got > room) {
            over = true;
            TerminateJobObject(job, 1);
            return;
        }
    }
}

// The child's ends are made inheritable, handed over and closed under one lock, so that no other
// run's child inherits them.
std::mutex spawn_lock;

bool inheritable(HANDLE handle)
{
    return SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) != 0;
}

} // namespace

TempFolder::TempFolder()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (unsigned attempt = 0; !error && attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            base / ("first-steps-check." + std::to_string(GetCurrentProcessId()) + "." +
                    std::to_string(GetTickCount64()) + "." + std::to_string(attempt));
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate.u8string();
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_of(path_), ignored);
    }
}

Run run(const Launch &launch)
{
    // A crash ends the program at once, with no dialog or debugger to wait on; the children
    // inherit the mode.
    static const UINT error_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    (void)error_mode;
    Run result;
    TempFolder own;
    const std::string &folder = launch.folder.empty() ? own.path() : launch.folder;
    if (folder.empty()) {
        result.code = ENOENT;
        return result;
    }

    Handle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                              JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                              JOB_OBJECT_LIMIT_PROCESS_TIME;
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        static_cast<LONGLONG>(std::ceil(launch.limits.seconds) + 1) * 10000000;
    if (!job.valid() || SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation,
                                                &limits, sizeof limits) == 0) {
        result.code = errno_for(GetLastError());
        return result;
    }

    std::wstring application = find_command(launch.command.front());
    std::wstring command_line = as_argument(application);
    for (std::size_t i = 1; i < launch.command.size(); ++i) {
        command_line += L" " + as_argument(wide(launch.command[i]));
    }
    std::wstring environment = environment_block(launch);
    std::wstring directory = path_of(folder).wstring();

    Handle in, in_writer, out_reader, out, err_reader, err;
    HANDLE ends[3];
    PROCESS_INFORMATION process{};
    {
        std::lock_guard<std::mutex> hold(spawn_lock);
        HANDLE read_end = nullptr;
        HANDLE write_end = nullptr;
        bool ready = CreatePipe(&read_end, &write_end, nullptr, 0) != 0;
        err_reader.reset(read_end);
        err.reset(write_end);
        if (launch.input == Input::idle_pipe) { // held open, and empty, until the run ends
            ready = ready && CreatePipe(&read_end, &write_end, nullptr, 0) != 0;
            in.reset(read_end);
            in_writer.reset(write_end);
        } else {
            in.reset(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
        }
        if (launch.output == Output::pipe || launch.output == Output::broken_pipe) {
            ready = ready && CreatePipe(&read_end, &write_end, nullptr, 0) != 0;
            out_reader.reset(read_end);
            out.reset(write_end);
            if (launch.output == Output::broken_pipe) {
                out_reader.reset();
            }
        }
        ends[0] = in.get();
        ends[1] = out.get(); // none at all for a closed standard output
        ends[2] = err.get();
        ready = ready && in.valid() && inheritable(in.get()) && inheritable(err.get()) &&
                (!out.valid() || inheritable(out.get()));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ends[0];
        startup.hStdOutput = ends[1];
        startup.hStdError = ends[2];
        ready = ready &&
                CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                               // no new console: it would fill a missing
                               // standard output with its own
                               CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                               directory.c_str(), &startup, &process) != 0;
        DWORD error = GetLastError();
        in.reset();
        out.reset();
        err.reset();
        if (!ready) {
            result.code = errno_for(error);
            return result;
        }
    }
    Handle process_handle(process.hProcess);
    Handle thread(process.hThread);
    if (AssignProcessToJobObject(job.get(), process.hProcess) == 0) {
        TerminateProcess(process.hProcess, 1);
        result.code = errno_for(GetLastError());
        return result;
    }
    ResumeThread(process.hThread);

    std::atomic<bool> over{false};
    std::thread out_thread;
    if (out_reader.valid()) {
        out_thread = std::thread(read_all, out_reader.get(), std::ref(result.out),
                                 launch.limits.output_bytes, std::ref(over), job.get());
    }
    std::thread err_thread(read_all, err_reader.get(), std::ref(result.err),
                           launch.limits.output_bytes, std::ref(over), job.get());
    DWORD waited = WaitForSingleObject(process.hProcess,
                                       static_cast<DWORD>(std::ceil(launch.limits.seconds * 1000)));
    // Whatever it started ends with it, and so its pipes close.
    TerminateJobObject(job.get(), 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    if (out_thread.joinable()) {
        out_thread.join();
    }
    err_thread.join();

    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (over) {
        result.end = End::output_limit;
    } else if (waited == WAIT_TIMEOUT) {
        result.end = End::timed_out;
    } else if (code >= 0xC0000000) { // an exception, such as an access violation
        result.end = End::crashed;
        result.code = static_cast<int>(code);
    } else {
        result.end = End::exited;
        result.code = static_cast<int>(code);
    }
    return result;
}

bool available(Input input)
{
    return input != Input::terminal; // no pseudo-terminal to hand over
}

bool available(Output output)
{
    return output != Output::full; // no device that is always full
}

std::string default_compiler()
{
    if (const wchar_t *cxx = _wgetenv(L"CXX"); cxx != nullptr && *cxx != L'\0') {
        return narrow(cxx);
    }
    for (const char *compiler : {"g++", "cl"}) { // MinGW-w64, then Visual C++'s prompt
        std::filesystem::path found(find_command(compiler));
        if (found.is_absolute()) {
            return compiler;
        }
    }
    return "g++";
}

std::vector<std::string> arguments(int argc, char **argv)
{
    // The C runtime's argv is in the system's code page; its wide command line is not.
    int count = 0;
    wchar_t **wide_argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide_argv == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> args;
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

} // namespace check
