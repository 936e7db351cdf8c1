// The job of a run. Written from Microsoft's documentation of job objects: Wine takes every limit
// here and enforces none of them, and keeps no counts, but it does post the port's messages of
// processes joining and leaving, which are what the runs under Wine rest on.
#include "run/job_windows.h"

#include <chrono>

namespace check {
namespace {

// The most processes a program's run may have at once, a console's host among them: as many as
// on Linux, where a pid namespace holds them.
constexpr DWORD program_processes = 16;

// What a program may not do to the user's session from its job: use windows, hooks or the
// clipboard of processes outside it, change the display or the system's settings, log off or
// shut down, make or switch desktops, or share global atoms.
constexpr DWORD ui_restrictions = JOB_OBJECT_UILIMIT_DESKTOP | JOB_OBJECT_UILIMIT_DISPLAYSETTINGS |
                                  JOB_OBJECT_UILIMIT_EXITWINDOWS | JOB_OBJECT_UILIMIT_GLOBALATOMS |
                                  JOB_OBJECT_UILIMIT_HANDLES | JOB_OBJECT_UILIMIT_READCLIPBOARD |
                                  JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS |
                                  JOB_OBJECT_UILIMIT_WRITECLIPBOARD;

// A job's messages are not promised to arrive: the counts, where there are any, decide first.
constexpr int end_tries = 500; // of 10 ms
constexpr auto outliving_wait = std::chrono::milliseconds(500);

} // namespace

double seconds_of(std::uint64_t ticks)
{
    return static_cast<double>(ticks) / 1e7;
}

Job::Job()
    : job_(CreateJobObjectW(nullptr, nullptr)),
      port_(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1))
{
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT port{};
    port.CompletionKey = job_;
    port.CompletionPort = port_;
    ready_ = job_ != nullptr && port_ != nullptr &&
             SetInformationJobObject(job_, JobObjectAssociateCompletionPortInformation, &port,
                                     sizeof port) != 0;
}

Job::~Job()
{
    if (job_ != nullptr) {
        CloseHandle(job_); // which ends what is left, as the job's limits say
    }
    if (port_ != nullptr) {
        CloseHandle(port_);
    }
}

bool Job::limit(const Limits &limits, bool whole)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    JOBOBJECT_BASIC_LIMIT_INFORMATION &basic = info.BasicLimitInformation;
    basic.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    LONGLONG ticks = static_cast<LONGLONG>(cpu_seconds(limits)) * 10000000;
    if (whole) {
        // Past the job's time, the system ends all its processes with ERROR_NOT_ENOUGH_QUOTA.
        basic.LimitFlags |= JOB_OBJECT_LIMIT_JOB_TIME | JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
        basic.PerJobUserTimeLimit.QuadPart = ticks;
        basic.ActiveProcessLimit = program_processes;
    } else {
        basic.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_TIME;
        basic.PerProcessUserTimeLimit.QuadPart = ticks;
    }
    if (limits.memory_bytes > 0) {
        basic.LimitFlags |= whole ? JOB_OBJECT_LIMIT_JOB_MEMORY : JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        (whole ? info.JobMemoryLimit : info.ProcessMemoryLimit) = limits.memory_bytes;
    }
    if (SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &info, sizeof info) == 0) {
        return false;
    }
    JOBOBJECT_BASIC_UI_RESTRICTIONS ui{ui_restrictions};
    return !whole ||
           SetInformationJobObject(job_, JobObjectBasicUIRestrictions, &ui, sizeof ui) != 0;
}

bool Job::take(HANDLE process)
{
    return AssignProcessToJobObject(job_, process) != 0;
}

void Job::terminate()
{
    TerminateJobObject(job_, 1);
}

void Job::listen(DWORD milliseconds)
{
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED process = nullptr; // a message's process id, for most of them
    for (DWORD wait = milliseconds;
         GetQueuedCompletionStatus(port_, &message, &key, &process, wait) != 0; wait = 0) {
        switch (message) {
        case JOB_OBJECT_MSG_NEW_PROCESS:
            ++news_.started;
            news_.none_left = false;
            break;
        case JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO:
            news_.none_left = true;
            break;
        case JOB_OBJECT_MSG_JOB_MEMORY_LIMIT:
            news_.memory = true;
            break;
        default:
            break;
        }
    }
}

bool Job::counted(JOBOBJECT_BASIC_ACCOUNTING_INFORMATION &info) const
{
    return QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &info, sizeof info,
                                     nullptr) != 0 &&
           info.TotalProcesses > 0;
}

bool Job::outlived()
{
    // Where the counts lag behind the program's end, or the port's message, a moment more.
    auto until = std::chrono::steady_clock::now() + outliving_wait;
    for (;;) {
        listen(0);
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        bool counts = counted(info);
        if (counts ? info.ActiveProcesses == 0 : news_.none_left) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= until) {
            return true;
        }
        listen(10);
    }
}

void Job::end()
{
    terminate();
    for (int tries = 0; tries < end_tries; ++tries) {
        listen(0);
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        bool counts = counted(info);
        if ((counts && info.ActiveProcesses == 0) || news_.none_left ||
            (!counts && news_.started == 0)) {
            return;
        }
        listen(10);
    }
}

std::uint64_t Job::peak_memory(bool whole) const
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION used{};
    if (QueryInformationJobObject(job_, JobObjectExtendedLimitInformation, &used, sizeof used,
                                  nullptr) == 0) {
        return 0;
    }
    return whole ? used.PeakJobMemoryUsed : used.PeakProcessMemoryUsed;
}

double Job::user_time() const
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    return counted(info) ? seconds_of(static_cast<std::uint64_t>(info.TotalUserTime.QuadPart)) : 0;
}

double Job::cpu_time() const
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    return counted(info) ? seconds_of(static_cast<std::uint64_t>(info.TotalUserTime.QuadPart +
                                                                 info.TotalKernelTime.QuadPart))
                         : 0;
}

} // namespace check
