// The sandbox on Windows: a learner's program runs in an AppContainer with no capabilities, so
// that it reaches no network, and opens no file and no process but what is granted to the
// container's SID: its run folder alone, which holds copies of the program and of the DLLs it
// loads from outside the system's folders, so that no file of the user's has its rights changed.
// Each of the checker's threads has a container of its own, so that two programs run at once
// cannot reach each other's folders; a container is renewed before each run, so that nothing a
// program leaves in its profile reaches the next. The containers have fixed names, each claimed
// by a live checker, so that those of a checker that was ended are removed by the next. The
// compiler runs with the user's rights: it reads its own installation, wherever that is. Where
// the system has no AppContainer (before Windows 8, or Wine), a program runs with the user's
// rights, and the checker says so.
//
// Written from Microsoft's documentation of userenv's container calls, SECURITY_CAPABILITIES and
// SetNamedSecurityInfoW: Wine has none of the first and changes nothing with the last, so only a
// real Windows has run this (see .github/workflows/windows.yml).
#include "sandbox/dlls.h"
#include "sandbox/sandbox.h"
#include "system/platform.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <userenv.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace check {
namespace {

// userenv's calls for containers, looked up by name: Windows 7 has none of them, and Wine
// exports none.
struct ProfileCalls {
    decltype(&CreateAppContainerProfile) create = nullptr;
    decltype(&DeriveAppContainerSidFromAppContainerName) derive = nullptr;
    decltype(&DeleteAppContainerProfile) remove = nullptr;
};

bool all_there(const ProfileCalls &calls)
{
    return calls.create != nullptr && calls.derive != nullptr && calls.remove != nullptr;
}

template <typename Call> Call look_up(HMODULE module, const char *name)
{
    // Through void (*)(), which GCC lets become any function's pointer without a warning.
    return reinterpret_cast<Call>( // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
        reinterpret_cast<void (*)()>(GetProcAddress(module, name))); // NOLINT(*-reinterpret-cast)
}

const ProfileCalls &profile_calls()
{
    static const ProfileCalls calls = [] {
        ProfileCalls found;
        HMODULE userenv = LoadLibraryExW(L"userenv.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (userenv != nullptr) {
            found.create = look_up<decltype(found.create)>(userenv, "CreateAppContainerProfile");
            found.derive = look_up<decltype(found.derive)>(
                userenv, "DeriveAppContainerSidFromAppContainerName");
            found.remove = look_up<decltype(found.remove)>(userenv, "DeleteAppContainerProfile");
        }
        return found;
    }();
    return calls;
}

// The errno for a failed call's HRESULT: the system error it carries, if any.
int errno_of(HRESULT result)
{
    return HRESULT_FACILITY(result) == FACILITY_WIN32 ? errno_for(HRESULT_CODE(result)) : EPERM;
}

// The most containers whose names a checker looks at for a crashed checker's: one a thread.
constexpr unsigned swept_names = 64;

std::wstring container_name(unsigned number)
{
    return L"first-steps-check." + std::to_wstring(number);
}

// A container's name held by this checker while it lives: a named object of the user's session,
// which goes with the last process that holds it, however that ends. A name that no checker
// holds is free, and any profile of that name a crashed checker's.
class Claim {
  public:
    explicit Claim(unsigned number)
        : mutex_(CreateMutexW(nullptr, FALSE,
                              (L"Local\\" + container_name(number) + L".claim").c_str()))
    {
        if (mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(mutex_); // another checker's
            mutex_ = nullptr;
        }
    }
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;
    Claim(Claim &&) = delete;
    Claim &operator=(Claim &&) = delete;
    ~Claim()
    {
        if (mutex_ != nullptr) {
            CloseHandle(mutex_);
        }
    }
    bool held() const { return mutex_ != nullptr; }

  private:
    HANDLE mutex_;
};

// Removes the profiles of the names no live checker holds: those a checker left when it was
// ended before it could remove them. Deleting a profile that is not there succeeds.
void sweep_crashed()
{
    for (unsigned number = 0; number < swept_names; ++number) {
        Claim claim(number);
        if (claim.held()) {
            profile_calls().remove(container_name(number).c_str());
        }
    }
}

// One container: the claim on its name, its profile and its SID.
class Container {
  public:
    Container(unsigned number, std::unique_ptr<Claim> claim)
        : name_(container_name(number)), claim_(std::move(claim))
    {
        make();
    }
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;
    Container(Container &&) = delete;
    Container &operator=(Container &&) = delete;
    ~Container() { unmake(); }

    // Before each run but the first: a profile made again, empty.
    void renew()
    {
        if (used_) {
            unmake();
            make();
        }
        used_ = true;
    }
    SECURITY_CAPABILITIES *capabilities() { return made_ ? &capabilities_ : nullptr; }
    int error() const { return error_; }

  private:
    void make()
    {
        const ProfileCalls &calls = profile_calls();
        calls.remove(name_.c_str()); // a crashed checker's, of the name now claimed
        HRESULT result =
            calls.create(name_.c_str(), name_.c_str(),
                         L"A learner's program, run by first-steps-check", nullptr, 0, &sid_);
        if (HRESULT_FACILITY(result) == FACILITY_WIN32 &&
            HRESULT_CODE(result) == ERROR_ALREADY_EXISTS) {
            result = calls.derive(name_.c_str(), &sid_); // one that could not be removed
        }
        made_ = SUCCEEDED(result);
        error_ = made_ ? 0 : errno_of(result);
        capabilities_.AppContainerSid = made_ ? sid_ : nullptr; // and no capability at all
    }
    void unmake()
    {
        if (made_) {
            FreeSid(sid_);
            profile_calls().remove(name_.c_str());
            made_ = false;
        }
    }

    std::wstring name_;
    std::unique_ptr<Claim> claim_;
    PSID sid_ = nullptr;
    SECURITY_CAPABILITIES capabilities_{};
    bool made_ = false;
    bool used_ = false;
    int error_ = 0;
};

// Every container the checker made, each lent to one thread at a time; deleted at exit. The
// first made sweeps away what crashed checkers left.
class Containers {
  public:
    Containers()
    {
        profile_calls(); // made first, so that the calls outlive every container
        sweep_crashed();
    }
    Container *lend()
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!free_.empty()) {
            Container *container = free_.back();
            free_.pop_back();
            return container;
        }
        for (;; ++next_) { // the lowest name no other checker holds
            auto claim = std::make_unique<Claim>(next_);
            if (claim->held()) {
                all_.push_back(std::make_unique<Container>(next_++, std::move(claim)));
                return all_.back().get();
            }
        }
    }
    void give_back(Container *container)
    {
        std::lock_guard<std::mutex> hold(lock_);
        free_.push_back(container);
    }

  private:
    std::mutex lock_;
    std::vector<std::unique_ptr<Container>> all_;
    std::vector<Container *> free_;
    unsigned next_ = 0;
};

Containers &containers()
{
    static Containers all;
    return all;
}

// The thread's container, held as long as the thread lives.
class Lease {
  public:
    Lease() : container_(containers().lend()) {}
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    Lease(Lease &&) = delete;
    Lease &operator=(Lease &&) = delete;
    ~Lease() { containers().give_back(container_); }
    Container &container() const { return *container_; }

  private:
    Container *container_;
};

Container &thread_container()
{
    thread_local Lease lease;
    return lease.container();
}

struct LocalFreed {
    void operator()(void *memory) const { LocalFree(memory); }
};
template <typename T> using Local = std::unique_ptr<T, LocalFreed>;

// What a program may do in its run folder and all that is made there: read, write, run and
// delete; never change a file's rights or owner, with which it could make one that the checker
// could not remove.
// (Each generic set holds SYNCHRONIZE and READ_CONTROL.)
constexpr DWORD reading = FILE_GENERIC_READ;
constexpr DWORD writing = FILE_GENERIC_WRITE;
constexpr DWORD running = FILE_GENERIC_EXECUTE;
constexpr DWORD folder_rights = reading | writing | running | DELETE | FILE_DELETE_CHILD;

// A low integrity label, passed on to what the folder holds: an AppContainer's processes run at
// low integrity, and may write nothing labelled higher, as an unlabelled file counts.
constexpr const wchar_t *low_label = L"S:(ML;OICI;NW;;;LW)";

// Gives the SID the run folder, which the checker made: the folder's rights as they were, with
// the container's passed on to all that is made in it, and the low label. The errno, or 0. A
// folder with no list of rights at all (FAT) is open to every process anyway.
int open_folder(const std::string &folder, PSID sid)
{
    std::wstring name = wide(folder);
    PACL old = nullptr;
    PSECURITY_DESCRIPTOR found = nullptr;
    DWORD error = GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, &old, nullptr, &found);
    Local<void> descriptor(found);
    if (error != ERROR_SUCCESS) {
        return errno_for(error);
    }
    if (old == nullptr) {
        return 0;
    }
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = folder_rights;
    entry.grfAccessMode = GRANT_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_UNKNOWN;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(sid); // the SID itself, as the form says
    PACL made = nullptr;
    error = SetEntriesInAclW(1, &entry, old, &made);
    Local<ACL> granted(made);
    PSECURITY_DESCRIPTOR low = nullptr;
    if (error == ERROR_SUCCESS && ConvertStringSecurityDescriptorToSecurityDescriptorW(
                                      low_label, SDDL_REVISION_1, &low, nullptr) == 0) {
        error = GetLastError();
    }
    Local<void> labelled(low);
    PACL label = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    if (error == ERROR_SUCCESS &&
        GetSecurityDescriptorSacl(low, &present, &label, &defaulted) == 0) {
        error = GetLastError();
    }
    if (error == ERROR_SUCCESS) {
        error = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION,
                                      nullptr, nullptr, granted.get(), label);
    }
    return error == ERROR_SUCCESS ? 0 : errno_for(error);
}

struct HandleClosed {
    void operator()(HANDLE handle) const
    {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};
using File = std::unique_ptr<void, HandleClosed>;

// Copies a file into the folder as a new file, made with no security of its own, which takes the
// folder's rights and label as the documentation of file security says (CopyFile's documentation
// does not); the copy's path, or empty with `error` set.
std::string copy_into(const std::string &folder, const std::string &file, int &error)
{
    std::filesystem::path copy =
        std::filesystem::u8path(folder) / std::filesystem::u8path(file).filename();
    File from(CreateFileW(std::filesystem::u8path(file).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    File to(from.get() == INVALID_HANDLE_VALUE
                ? INVALID_HANDLE_VALUE
                : CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    bool copied = to.get() != INVALID_HANDLE_VALUE;
    std::vector<char> buffer(std::size_t{1} << 16);
    for (DWORD got = 1; copied && got > 0;) {
        DWORD wrote = 0;
        copied = ReadFile(from.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                          nullptr) != 0 &&
                 (got == 0 ||
                  (WriteFile(to.get(), buffer.data(), got, &wrote, nullptr) != 0 && wrote == got));
    }
    if (!copied) {
        error = errno_for(GetLastError());
        return "";
    }
    return copy.u8string();
}

// Copies the program and the DLLs it loads from outside the system's folders into its run
// folder, where Windows looks for them first, as the program's own folder. The copy of the
// program, or empty with `error` set.
std::string copy_program(const std::string &folder, const std::string &program, int &error)
{
    std::vector<std::string> dlls = dlls_from_outside(program);
    bool failed = std::any_of(dlls.begin(), dlls.end(), [&](const std::string &dll) {
        return copy_into(folder, dll, error).empty();
    });
    return failed ? "" : copy_into(folder, program, error);
}

} // namespace

bool layer_available(Layer layer)
{
    // The calls are there, and a container can be made (not, for example, by a service's
    // account): the first, which the first thread that runs a program is lent.
    static const bool available = [] {
        if (!all_there(profile_calls())) {
            return false;
        }
        Container *first = containers().lend();
        containers().give_back(first);
        return first->error() == 0;
    }();
    return layer == Layer::appcontainer && available;
}

// Whether the calls are there: a container is made only for a run.
bool layer_offered(Layer layer)
{
    return layer == Layer::appcontainer && all_there(profile_calls());
}

int landlock_abi()
{
    return 0;
}

int pid_bound()
{
    return 0;
}

// Nothing to do: a program in a container may open no process of the user's, the checker's
// among them; outside one, Windows lets any process of the user's open the checker.
void protect_checker(int /*argc*/, char ** /*argv*/) {}

bool own_proc()
{
    return false;
}

bool signals_watched()
{
    return false;
}

bool runs_as_other_user()
{
    return false;
}

void give_to_other_user(int /*fd*/) {}

// A program runs from its copy in its run folder wherever the sandbox is on, with a container
// or not, so that it runs alike on every system; a failure of either is the checker's.
Confined::Confined(Confinement confinement, const std::string &folder,
                   std::vector<std::string> command)
    : confinement_(confinement), command_(std::move(command))
{
    if (confinement_ != Confinement::program || sandbox_mode() == SandboxMode::off ||
        command_.empty()) {
        return;
    }
    if (layer_available(Layer::appcontainer)) {
        Container &container = thread_container();
        container.renew();
        error_ = container.error();
        if (error_ == 0) {
            container_ = container.capabilities();
            error_ = open_folder(folder, container.capabilities()->AppContainerSid);
        }
        if (error_ != 0) {
            return;
        }
    }
    std::string copy = copy_program(folder, command_.front(), error_);
    if (error_ == 0) {
        command_.front() = copy;
    }
}

// Nothing to take back: the run folder, and every right given, go with it.
Confined::~Confined() = default;

void *Confined::container() const
{
    return container_;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
int Confined::enter_walls() const
{
    return 0;
}

} // namespace check
