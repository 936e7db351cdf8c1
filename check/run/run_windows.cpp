// The runner on Windows: CreateProcess with exactly its three handles, in its AppContainer where
// there is one (sandbox_windows.cpp), with no console of the checker's, in a job object for each
// run that bounds it and ends every process it started (job_windows.cpp), and a thread for each
// pipe it reads.
#include "run/job_windows.h"
#include "run/run.h"
#include "system/interrupt.h"
#include "system/path_search.h"
#include "system/platform.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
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
              Job &job)
{
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
        std::size_t room = limits.output_bytes - into.size();
        into.append(buffer, std::min<std::size_t>(got, room));
        if (got > room) {
            over = true;
            if (limits.stop_at_output) {
                job.terminate();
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
    return check::seconds_of((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

// A started program, in its job: its processes ended, and waited for, whenever it goes out of
// scope.
class Child {
  public:
    Child(Job &job, const PROCESS_INFORMATION &process)
        : job_(job), process_(process.hProcess), thread_(process.hThread)
    {
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;
    ~Child() { job_.end(); }
    HANDLE process() const { return process_.get(); }
    HANDLE thread() const { return thread_.get(); }

  private:
    Job &job_;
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
    // A learner's program gets no console, so that it can neither stop the checker and the
    // other runs with a console's Ctrl+C, nor write on the teacher's screen or read what is typed
    // there; its standard streams are still its pipes. Not a console of its own, which would fill
    // a missing standard output with itself. The compiler shares the checker's, so that its own
    // programs open none.
    DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT;
    if (launch.confinement == Confinement::program) {
        flags |= DETACHED_PROCESS;
    }
    bool started =
        CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                       environment.data(), directory.c_str(), &startup.StartupInfo, &process) != 0;
    DWORD error = GetLastError();
    streams.in.reset();
    streams.out.reset();
    streams.err.reset();
    if (!started) {
        // A program that is not there, may not be run, or is none is the learner's; any other
        // failure is the system's, at a moment of its own.
        int code = errno_for(error);
        if (code != ENOENT && code != EACCES && code != ENOEXEC) {
            return failed_run(Fault::process, code);
        }
        Run result;
        result.code = code;
        return result;
    }
    return std::nullopt;
}

// What the watch of a run saw: more output than the limit, the clock's limit reached, and
// processes that outlived the program.
struct Watched {
    bool over = false;
    bool late = false;
    bool outlived = false;
};

// Reads the run's pipes into `result`, each in a thread, until it ends, or its time is up, or
// it writes too much, or the checker is stopped; then ends whatever it started, and so its pipes
// close. It waits in short steps, so that an interruption is seen at once.
Watched watch_run(const Child &child, Job &job, const Streams &streams, const Limits &limits,
                  Run &result)
{
    std::atomic<bool> over{false};
    std::thread out_thread;
    if (streams.out_reader.valid()) {
        out_thread = std::thread(read_all, streams.out_reader.get(), std::ref(result.out),
                                 std::cref(limits), std::ref(over), std::ref(job));
    }
    std::thread err_thread(read_all, streams.err_reader.get(), std::ref(result.err),
                           std::cref(limits), std::ref(over), std::ref(job));
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(limits.seconds));
    // The port says at once when a process of the job ends.
    Watched watched;
    bool ended = false;
    for (;;) {
        ended = WaitForSingleObject(child.process(), 0) == WAIT_OBJECT_0;
        if (ended || interruption() != 0 || (over && limits.stop_at_output)) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            watched.late = true;
            break;
        }
        job.listen(10);
    }
    watched.outlived = ended && job.outlived();
    job.end();
    WaitForSingleObject(child.process(), INFINITE);
    if (out_thread.joinable()) {
        out_thread.join();
    }
    err_thread.join();
    watched.over = over;
    return watched;
}

// What the ended program used, from the system's counts, its job's where it bounds the job as a
// whole; returns its exit code.
DWORD measure(Run &result, const Child &child, const Job &job, const Limits &limits, bool whole)
{
    DWORD code = 0;
    GetExitCodeProcess(child.process(), &code);
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(child.process(), &created, &exited, &kernel, &user) != 0) {
        result.cpu_seconds = seconds_of(kernel) + seconds_of(user);
    }
    if (whole) {
        result.cpu_seconds = std::max(result.cpu_seconds, job.cpu_time());
    }
    result.peak_memory = job.peak_memory(whole);
    result.memory_limit = limits.memory_bytes;
    return code;
}

// The program's own user time, and its job's where it bounds the job as a whole.
struct UserTimes {
    double program = 0;
    double job = 0;
};

UserTimes user_times(const Child &child, const Job &job)
{
    UserTimes times;
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(child.process(), &created, &exited, &kernel, &user) != 0) {
        times.program = seconds_of(user);
    }
    times.job = std::max(times.program, job.user_time());
    return times;
}

// How the program itself ended, by its exit code; a job's CPU time ends every process in it
// with ERROR_NOT_ENOUGH_QUOTA, which a program may also return, once it has used that time. Its
// processes together were stopped by the sandbox where it alone had not used that time, or
// where the job refused one of several memory and the run then failed.
void classify(Run &result, DWORD code, const Limits &limits, const UserTimes &used, const Job &job)
{
    double limit = static_cast<double>(cpu_seconds(limits)) - 0.05;
    if (code == ERROR_NOT_ENOUGH_QUOTA && used.job >= limit) {
        result.end = End::cpu_limit;
        result.stopped_for_cpu = used.program < limit;
    } else if (is_exception(code)) {
        result.end = End::crashed;
        result.code = static_cast<int>(code);
    } else {
        result.end = End::exited;
        result.code = static_cast<int>(code);
    }
    bool ended_well = result.end == End::exited && result.code == 0;
    result.stopped_for_memory = job.news().memory && job.news().started > 1 && !ended_well;
}

Run run_once(const Launch &launch)
{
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
    Confined confined(launch.confinement, folder, command);
    if (confined.error() != 0) {
        return failed_run(Fault::sandbox, confined.error(), folder);
    }
    // A program's processes are bounded together, as the sandbox's; the compiler's each alone.
    bool whole = launch.confinement == Confinement::program && sandbox_mode() != SandboxMode::off;
    Job job;
    if (!job.ready() || !job.limit(launch.limits, whole)) {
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
    Child child(job, process);
    if (!job.take(child.process())) {
        TerminateProcess(child.process(), 1);
        return failed_run(Fault::process, errno_for(GetLastError()));
    }
    ResumeThread(child.thread());
    Run result;
    Watched watched = watch_run(child, job, streams, launch.limits, result);
    DWORD code = measure(result, child, job, launch.limits, whole);
    result.left_processes = watched.outlived;
    if (!ended_by_watch(result, watched.over, watched.late, launch.limits)) {
        classify(result, code, launch.limits, user_times(child, job), job);
    }
    return result;
}

} // namespace

bool serve_if_asked(int /*argc*/, char ** /*argv*/)
{
    return false; // a thread's runs need no server there
}

// A process the system would not make, at a loaded moment (seen under Wine), is made again
// before it is called the checker's fault.
Run execute(const Launch &launch)
{
    // A crash ends the program at once, with no dialog or debugger to wait on; the children
    // inherit the mode.
    static const UINT error_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    (void)error_mode;
    Run result = run_once(launch);
    for (int again = 0; again < 3 && result.end == End::fault && result.fault == Fault::process;
         ++again) {
        Sleep(10U << again);
        result = run_once(launch);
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
