// Where there is no sandbox of the checker's own (Windows, where the job object is the only
// wall, and macOS): every layer is missing, and a confinement costs nothing.
#include "sandbox/sandbox.h"
#include "sandbox/served.h"

#include <cerrno>
#include <utility>

namespace check {

bool layer_available(Layer /*layer*/)
{
    return false;
}

int landlock_abi()
{
    return 0;
}

int pid_bound()
{
    return 0;
}

void protect_checker(int /*argc*/, char ** /*argv*/) {}

void end_left_in_pid_namespace() {}

bool pid_namespace_gone()
{
    return false;
}

bool own_proc()
{
    return false;
}

int own_run_folder()
{
    return -1;
}

void renew_own_run_folder() {}

int take_write_listener()
{
    return -1;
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

Confined::Confined(Confinement confinement, const std::string & /*folder*/,
                   std::vector<std::string> command)
    : confinement_(confinement), command_(std::move(command))
{
}

Confined::~Confined() = default;

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
int Confined::enter_other_user() const
{
    return 0;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
int Confined::enter_namespaces() const
{
    return 0;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
bool Confined::own_pids() const
{
    return false;
}

// Never taken: no pid namespace here.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
int Confined::start_in_pid_namespace(void (* /*program*/)(const void *), const void * /*argument*/,
                                     volatile int * /*started*/) const
{
    return ENOSYS;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
int Confined::enter_walls() const
{
    return 0;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static): as on Linux
int Confined::start_served(ServedRun /*run*/, Started & /*started*/) const
{
    errno = ENOSYS;
    return -1;
}

int thread_server()
{
    return -1;
}

bool serving_runs(int /*argc*/, char ** /*argv*/, ServedStart /*start*/)
{
    return false;
}

} // namespace check
