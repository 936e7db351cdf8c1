// The runner on Windows: CreateProcess with exactly its three handles, in its AppContainer where
// there is one (sandbox_windows.cpp), a job object for each run that bounds its CPU time and
// memory and ends every process it started, and a thread for each pipe it reads.
#include "run/run.h"
#include "system/interrupt.h"
#include "system/path_search.h"
#include "system/platform.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

namespace check {
namespace {

// A handle that closes itself.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle(Handle &&) = delete;
    Handle &operator=(Handle &&) = delete;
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

bool is_file(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

// A command with no folder in its name is looked for on PATH only: never in the current folder,
// which may be a learner's.
std::wstring find_command(const std::string &name)
{
    std::error_code error;
    if (name.find_first_of("\\/:") != std::string::npos) {
        std::filesystem::path full =
            std::filesystem::absolute(std::filesystem::u8path(name), error);
        return error ? wide(name) : full.wstring();
    }
    const wchar_t *path = _wgetenv(L"PATH");
    for (const char *extension : {"", ".exe"}) {
        std::vector<std::string> candidates =
            path_candidates(path != nullptr ? narrow(path) : "", ';', name + extension);
        auto found = std::find_if(candidates.begin(), candidates.end(), is_file);
        if (found != candidates.end()) {
            return std::filesystem::u8path(*found).wstring();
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

// Whether a NAME=VALUE variable has this name; Windows' names know no case.
bool names(const std::wstring &variable, const std::wstring &name)
{
    return variable.size() > name.size() && variable[name.size()] == L'=' &&
           _wcsnicmp(variable.c_str(), name.c_str(), name.size()) == 0;
}

// The environment block: the checker's own for a trusted tool; else only what Windows needs to
// start a program, and PATH, where the DLLs of a learner's own build are found, as in their
// console. Then the launch's own variables, in place of the same names.
std::wstring environment_block(const Launch &launch)
{
    std::vector<std::wstring> own(launch.variables.size());
    std::transform(launch.variables.begin(), launch.variables.end(), own.begin(), wide);
    auto replaced = [&](const std::wstring &variable) {
        return std::any_of(own.begin(), own.end(), [&](const std::wstring &mine) {
            return names(variable, mine.substr(0, mine.find(L'=')));
        });
    };
    std::wstring block;
    wchar_t *inherited = GetEnvironmentStringsW();
    for (const wchar_t *variable = inherited; variable != nullptr && *variable != L'\0';
         variable += wcslen(variable) + 1) {
        std::wstring text = variable;
        bool kept =
            launch.inherit_environment || names(text, L"SystemRoot") || names(text, L"PATH");
        if (kept && !replaced(text)) {
            block += text + L'\0';
        }
    }
    FreeEnvironmentStringsW(inherited);
    for (const std::wstring &variable : own) {
        block += variable + L'\0';
    }
    return block + L'\0';
}

// Reads a pipe to its end and keeps at most `limit` bytes of it; past them, ends the job if the
// launch stops there.
void read_all(HANDLE pipe, std::string &into, const Limits &limits, std::atomic<bool> &over,
              HANDLE job)
{
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
        std::size_t room = limits.output_bytes - into.size();
        into.append(buffer, std::min<std::size_t>(got, room));
        if (got > room) {
            over = true;
            if (limits.stop_at_output) {
                TerminateJobObject(job, 1);
                return;
            }
        }
    }
}

// An exception's code has both of its severity bits set (0xC...); any other is an exit status,
// such as -1.
bool is_exception(DWORD code)
{
    return (code >> 28) == 0xC;
}

double seconds_of(const FILETIME &time)
{
    ULARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    return static_cast<double>(ticks.QuadPart) / 1e7;
}

// A job whose processes all end with it, each bounded in CPU time and memory.
bool limit(HANDLE job, const Limits &limits)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                            JOB_OBJECT_LIMIT_PROCESS_TIME;
    info.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        static_cast<LONGLONG>(cpu_seconds(limits)) * 10000000;
    if (limits.memory_bytes > 0) {
        info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        info.ProcessMemoryLimit = limits.memory_bytes;
    }
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info) != 0;
}

// Ends every process of the job, and waits until none is left, so that the folder they ran in
// can go.
void end_job(HANDLE job)
{
    TerminateJobObject(job, 1);
    for (int tries = 0; tries < 500; ++tries) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                      nullptr) == 0 ||
            info.ActiveProcesses == 0) {
            return;
        }
        Sleep(10);
    }
}

// A started program, in its job: its processes ended, and waited for, whenever it goes out of
// scope.
class Child {
  public:
    Child(HANDLE job, const PROCESS_INFORMATION &process)
        : job_(job), process_(process.hProcess), thread_(process.hThread)
    {
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;
    ~Child() { end_job(job_); }
    HANDLE process() const { return process_.get(); }
    HANDLE thread() const { return thread_.get(); }

  private:
    HANDLE job_;
    Handle process_;
    Handle thread_;
};

// The handles of one run: the program's ends, closed here once it has them, and the checker's.
struct Streams {
    Handle in, in_writer, out_reader, out, err_reader, err;
};

// Opens the streams that the launch asks for: inheritable, but handed to this child alone, as
// the attribute list names exactly its three. False, with the system's error set, when one
// cannot be.
bool open_streams(const Launch &launch, Streams &s)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    bool ready = CreatePipe(&read_end, &write_end, &inherit, 0) != 0;
    s.err_reader.reset(read_end);
    s.err.reset(write_end);
    if (launch.input == Input::idle_pipe) { // held open, and empty, until the run ends
        ready = ready && CreatePipe(&read_end, &write_end, &inherit, 0) != 0;
        s.in.reset(read_end);
        s.in_writer.reset(write_end);
    } else {
        s.in.reset(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr));
    }
    if (launch.output == Output::pipe || launch.output == Output::broken_pipe) {
        ready = ready && CreatePipe(&read_end, &write_end, &inherit, 0) != 0;
        s.out_reader.reset(read_end);
        s.out.reset(write_end);
        if (launch.output == Output::broken_pipe) {
            s.out_reader.reset();
        }
    }
    ready = ready && s.in.valid();
    for (Handle *reader : {&s.in_writer, &s.out_reader, &s.err_reader}) {
        ready = ready && (!reader->valid() ||
                          SetHandleInformation(reader->get(), HANDLE_FLAG_INHERIT, 0) != 0);
    }
    return ready;
}

// The attributes a program starts with: exactly its handles to inherit (2 or 3), and the
// container to run in, if any.
class Attributes {
  public:
    Attributes(HANDLE *ends, DWORD count, void *container)
    {
        DWORD attributes = container != nullptr ? 2 : 1;
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, attributes, 0, &size);
        storage_.resize(size);
        made_ = InitializeProcThreadAttributeList(list(), attributes, 0, &size) != 0;
        if (made_) {
            ready_ = UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, ends,
                                               count * sizeof(HANDLE), nullptr, nullptr) != 0 &&
                     (container == nullptr ||
                      UpdateProcThreadAttribute(
                          list(), 0, PROC_THREAD_ATTRIBUTE_SECURITY_CAPABILITIES, container,
                          sizeof(SECURITY_CAPABILITIES), nullptr, nullptr) != 0);
        }
    }
    Attributes(const Attributes &) = delete;
    Attributes &operator=(const Attributes &) = delete;
    Attributes(Attributes &&) = delete;
    Attributes &operator=(Attributes &&) = delete;
    ~Attributes()
    {
        if (made_) {
            DeleteProcThreadAttributeList(list());
        }
    }
    bool ready() const { return ready_; }
    LPPROC_THREAD_ATTRIBUTE_LIST list()
    {
        // The list is opaque: the system says only how many bytes it takes.
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data()); // NOLINT
    }

  private:
    std::vector<char> storage_;
    bool made_ = false;
    bool ready_ = false;
};

// Starts the program suspended, in `folder`, within its walls, with exactly its three handles,
// and closes them here. Returns the run when it could not be started: the checker's failure, or
// the program's.
std::optional<Run> start_program(const Launch &launch, const Confined &confined,
                                 const std::string &folder, Streams &streams,
                                 PROCESS_INFORMATION &process)
{
    std::wstring application = wide(confined.command().front());
    std::wstring command_line = as_argument(application);
    for (std::size_t i = 1; i < launch.command.size(); ++i) {
        command_line += L" " + as_argument(wide(launch.command[i]));
    }
    std::wstring environment = environment_block(launch);
    std::wstring directory = std::filesystem::u8path(folder).wstring();
    HANDLE ends[3] = {streams.in.get(), streams.err.get(), streams.out.get()}; // 2 for no output
    Attributes attributes(ends, streams.out.valid() ? 3 : 2, confined.container());
    if (!attributes.ready()) {
        return failed_run(Fault::process, errno_for(GetLastError()));
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = streams.in.get();
    startup.StartupInfo.hStdOutput = streams.out.get();
    startup.StartupInfo.hStdError = streams.err.get();
    startup.lpAttributeList = attributes.list();
    // No new console: it would fill a missing standard output with its own.
    bool started =
        CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                       environment.data(), directory.c_str(), &startup.StartupInfo, &process) != 0;
    DWORD error = GetLastError();
    streams.in.reset();
    streams.out.reset();
    streams.err.reset();
    if (!started) {
        Run result;
        result.code = errno_for(error);
        return result;
    }
    return std::nullopt;
}

// What the watch of a run saw: more output than the limit, and the clock's limit reached.
struct Watched {
    bool over = false;
    bool late = false;
};

// Reads the run's pipes into `result`, each in a thread, until it ends, or its time is up, or
// it writes too much, or the checker is stopped; then ends whatever it started, and so its pipes
// close. It waits in short steps, so that an interruption is seen at once.
Watched watch_run(const Child &child, HANDLE job, const Streams &streams, const Limits &limits,
                  Run &result)
{
    std::atomic<bool> over{false};
    std::thread out_thread;
    if (streams.out_reader.valid()) {
        out_thread = std::thread(read_all, streams.out_reader.get(), std::ref(result.out),
                                 std::cref(limits), std::ref(over), job);
    }
    std::thread err_thread(read_all, streams.err_reader.get(), std::ref(result.err),
                           std::cref(limits), std::ref(over), job);
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(limits.seconds));
    bool late = false;
    while (WaitForSingleObject(child.process(), 10) == WAIT_TIMEOUT) {
        if (interruption() != 0 || (over && limits.stop_at_output)) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            late = true;
            break;
        }
    }
    end_job(job);
    WaitForSingleObject(child.process(), INFINITE);
    if (out_thread.joinable()) {
        out_thread.join();
    }
    err_thread.join();
    return {over, late};
}

// What the ended program used, from the system's counts; returns its exit code.
DWORD measure(Run &result, const Child &child, HANDLE job, const Limits &limits)
{
    DWORD code = 0;
    GetExitCodeProcess(child.process(), &code);
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(child.process(), &created, &exited, &kernel, &user) != 0) {
        result.cpu_seconds = seconds_of(kernel) + seconds_of(user);
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION used{};
    if (QueryInformationJobObject(job, JobObjectExtendedLimitInformation, &used, sizeof used,
                                  nullptr) != 0) {
        result.peak_memory = used.PeakProcessMemoryUsed;
    }
    result.memory_limit = limits.memory_bytes;
    return code;
}

// How the program itself ended, by its exit code.
void classify(Run &result, DWORD code, const Limits &limits)
{
    if (code == ERROR_NOT_ENOUGH_QUOTA &&
        result.cpu_seconds >= static_cast<double>(cpu_seconds(limits)) - 0.05) {
        result.end = End::cpu_limit; // the job's CPU time limit ended it
    } else if (is_exception(code)) {
        result.end = End::crashed;
        result.code = static_cast<int>(code);
    } else {
        result.end = End::exited;
        result.code = static_cast<int>(code);
    }
}

} // namespace

Run execute(const Launch &launch)
{
    // A crash ends the program at once, with no dialog or debugger to wait on; the children
    // inherit the mode.
    static const UINT error_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    (void)error_mode;
    if (interruption() != 0) {
        return stopped_run();
    }
    TempFolder own;
    const std::string &folder = launch.folder.empty() ? own.path() : launch.folder;
    if (folder.empty()) {
        return failed_run(Fault::folder, own.error(), temporary_base());
    }
    std::vector<std::string> command = launch.command;
    command.front() = narrow(find_command(command.front()).c_str());
    Confined confined(launch.confinement, folder, command); // its rights taken back last
    if (confined.error() != 0) {
        return failed_run(Fault::process, confined.error());
    }
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job.valid() || !limit(job.get(), launch.limits)) {
        return failed_run(Fault::process, errno_for(GetLastError()));
    }
    Streams streams;
    if (!open_streams(launch, streams)) {
        return failed_run(Fault::pipe, errno_for(GetLastError()));
    }
    PROCESS_INFORMATION process{};
    if (std::optional<Run> not_started =
            start_program(launch, confined, folder, streams, process)) {
        return *not_started;
    }
    Child child(job.get(), process);
    if (AssignProcessToJobObject(job.get(), child.process()) == 0) {
        TerminateProcess(child.process(), 1);
        return failed_run(Fault::process, errno_for(GetLastError()));
    }
    ResumeThread(child.thread());
    Run result;
    Watched watched = watch_run(child, job.get(), streams, launch.limits, result);
    DWORD code = measure(result, child, job.get(), launch.limits);
    if (!ended_by_watch(result, watched.over, watched.late, launch.limits)) {
        classify(result, code, launch.limits);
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

} // namespace check
