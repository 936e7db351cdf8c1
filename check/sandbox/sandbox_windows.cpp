// The sandbox on Windows: a learner's program runs in an AppContainer with no capabilities, so
// that it reaches no network, and opens no file and no process but what is granted to the
// container's SID: its run folder, and reading and running its own program and the DLLs it
// loads from outside the system's folders; all of that inside the job object of its run. Each of
// the checker's threads has a container of its own, so that two programs run at once cannot reach
// each other's folders; the containers are made as the threads need them, lent again to later
// threads, and deleted when the checker exits. The compiler runs with the user's rights: it reads
// its own installation, wherever that is. Where the system has no AppContainer (before Windows 8,
// or Wine), a program runs with the user's rights, and the checker says so.
#include "sandbox/dlls.h"
#include "sandbox/sandbox.h"
#include "system/platform.h"

#include <windows.h>

#include <aclapi.h>
#include <userenv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

namespace check {
namespace {

// userenv's calls for containers, looked up by name: Windows 7 has none of them, and Wine
// exports none.
struct ProfileCalls {
    decltype(&CreateAppContainerProfile) create = nullptr;
    decltype(&DeriveAppContainerSidFromAppContainerName) derive = nullptr;
    decltype(&DeleteAppContainerProfile) remove = nullptr;
};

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

// One container: its profile, named after the checker's process and a count, and its SID.
class Container {
  public:
    Container() : name_(new_name())
    {
        const ProfileCalls &calls = profile_calls();
        HRESULT result =
            calls.create(name_.c_str(), name_.c_str(),
                         L"A learner's program, run by first-steps-check", nullptr, 0, &sid_);
        if (HRESULT_FACILITY(result) == FACILITY_WIN32 &&
            HRESULT_CODE(result) == ERROR_ALREADY_EXISTS) {
            // Left by a checker of the same process id that was ended before it could delete it.
            result = calls.derive(name_.c_str(), &sid_);
        }
        made_ = SUCCEEDED(result);
        error_ = made_ ? 0 : errno_of(result);
        capabilities_.AppContainerSid = made_ ? sid_ : nullptr; // and no capability at all
    }
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;
    Container(Container &&) = delete;
    Container &operator=(Container &&) = delete;
    ~Container()
    {
        if (made_) {
            FreeSid(sid_);
            profile_calls().remove(name_.c_str());
        }
    }
    SECURITY_CAPABILITIES *capabilities() { return made_ ? &capabilities_ : nullptr; }
    int error() const { return error_; }

  private:
    static std::wstring new_name()
    {
        static std::atomic<unsigned> made{0};
        return L"first-steps-check." + std::to_wstring(GetCurrentProcessId()) + L"." +
               std::to_wstring(made++);
    }

    std::wstring name_;
    PSID sid_ = nullptr;
    SECURITY_CAPABILITIES capabilities_{};
    bool made_ = false;
    int error_ = 0;
};

// Every container the checker made, each lent to one thread at a time; deleted at exit.
class Containers {
  public:
    Containers() { profile_calls(); } // made first, so that the calls outlive every container
    Container *lend()
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (free_.empty()) {
            all_.push_back(std::make_unique<Container>());
            return all_.back().get();
        }
        Container *container = free_.back();
        free_.pop_back();
        return container;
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

// Gives the SID `rights` on the file or folder at `path`, a folder's passed on to all that is
// made in it; or, with no rights, takes away every right given to it there. The errno, or 0.
int set_rights(const std::string &path, PSID sid, DWORD rights, bool folder)
{
    static std::mutex lock; // each change reads the whole list and writes it back
    std::lock_guard<std::mutex> hold(lock);
    std::wstring name = wide(path);
    PACL old = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, &old, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) {
        return errno_for(error);
    }
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = rights;
    entry.grfAccessMode = rights != 0 ? GRANT_ACCESS : REVOKE_ACCESS;
    entry.grfInheritance = folder ? SUB_CONTAINERS_AND_OBJECTS_INHERIT : NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_UNKNOWN;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(sid); // the SID itself, as the form says
    PACL changed = nullptr;
    error = SetEntriesInAclW(1, &entry, old, &changed);
    if (error == ERROR_SUCCESS) {
        error = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, changed, nullptr);
    }
    LocalFree(changed);
    LocalFree(descriptor);
    return error == ERROR_SUCCESS ? 0 : errno_for(error);
}

PSID sid_of(void *container)
{
    return static_cast<SECURITY_CAPABILITIES *>(container)->AppContainerSid;
}

// Gives the SID reading and running the program and the DLLs it loads from outside the system's
// folders (FILE_GENERIC_READ holds the rest of running's rights), and adds each file it could to
// `granted`. A file system with no rights to give (FAT) lets every process read it anyway; where
// a file still cannot be read, starting the program says so.
void grant_program(const std::string &program, PSID sid, std::vector<std::string> &granted)
{
    std::vector<std::string> files = dlls_from_outside(program);
    files.insert(files.begin(), program);
    std::copy_if(files.begin(), files.end(), std::back_inserter(granted),
                 [sid](const std::string &file) {
                     return set_rights(file, sid, FILE_GENERIC_READ | FILE_EXECUTE, false) == 0;
                 });
}

} // namespace

bool layer_available(Layer layer)
{
    // The calls are there, and a container can be made (not, for example, by a service's
    // account): the first, which the first thread that runs a program is lent.
    static const bool available = [] {
        const ProfileCalls &calls = profile_calls();
        if (calls.create == nullptr || calls.derive == nullptr || calls.remove == nullptr) {
            return false;
        }
        Container *first = containers().lend();
        containers().give_back(first);
        return first->error() == 0;
    }();
    return layer == Layer::appcontainer && available;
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

bool runs_as_other_user()
{
    return false;
}

void give_to_other_user(int /*fd*/) {}

Confined::Confined(Confinement confinement, const std::string &folder,
                   std::vector<std::string> command)
    : confinement_(confinement), command_(std::move(command))
{
    if (confinement_ != Confinement::program || sandbox_mode() == SandboxMode::off ||
        !layer_available(Layer::appcontainer)) {
        return;
    }
    Container &container = thread_container();
    error_ = container.error();
    if (error_ != 0) {
        return;
    }
    container_ = container.capabilities();
    error_ = set_rights(folder, sid_of(container_), FILE_ALL_ACCESS, true);
    if (error_ != 0) {
        return;
    }
    granted_.push_back(folder);
    if (!command_.empty()) {
        grant_program(command_.front(), sid_of(container_), granted_);
    }
}

// The rights given are taken back, once the run's processes have all ended.
Confined::~Confined()
{
    for (const std::string &path : granted_) {
        set_rights(path, sid_of(container_), 0, false); // a revoke passes nothing on
    }
}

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
