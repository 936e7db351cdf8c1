// The sandbox on Linux. The parent makes everything beforehand: a Landlock ruleset for each run
// (landlock.cpp), a user, network and IPC namespace (namespaces_linux.cpp) and a pid namespace
// below an init of the checker's (pids_linux.cpp) for each of its threads, made once and entered
// by each run, a mount namespace for each thread and what its runs must see (mounts.cpp,
// kept_mounts_linux.cpp), and a seccomp filter, made once (seccomp.cpp). The child, between
// vfork and exec, then only enters them (child_linux.cpp), in the order that
// run/child_posix.cpp takes.
#include "sandbox/sandbox_linux.h"

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace check {
namespace {

// How many processes (threads included) one run may have at once, its init not counted.
constexpr unsigned long program_processes = 16;
constexpr unsigned long compiler_processes = 256; // a linker may start a thread per core

// The checker's command line, which an init blanks in its own copy of the checker's memory: a run
// may read its init's /proc/1/cmdline.
char *command_line = nullptr;
std::size_t command_line_size = 0;

} // namespace

void protect_checker(int argc, char **argv)
{
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (argc > 0) { // the strings the kernel shows as /proc/PID/cmdline, one after the other
        command_line = argv[0];
        command_line_size =
            static_cast<std::size_t>(argv[argc - 1] - argv[0]) + std::strlen(argv[argc - 1]) + 1;
    }
}

void blank_command_line()
{
    if (command_line != nullptr) {
        std::memset(command_line, 0, command_line_size);
    }
}

Confined::Confined(Confinement confinement, const std::string &folder,
                   std::vector<std::string> command)
    : confinement_(sandbox_mode() == SandboxMode::off ? Confinement::none : confinement),
      command_(std::move(command))
{
    if (confinement_ == Confinement::none) {
        return;
    }
    for (std::string &word : command_) {
        if (!word.empty() && word[0] == '/' && (word = reachable(word)).empty()) {
            error_ = errno != 0 ? errno : EACCES;
            return;
        }
    }
    // Its folder must be its own user's, to write in it (which it stays, from run to run).
    struct stat owner {};
    bool owned = !is_root() || (stat(folder.c_str(), &owner) == 0 && owner.st_uid == other_user &&
                                owner.st_gid == other_user);
    if (!owned && chown(folder.c_str(), other_user, other_user) != 0) {
        error_ = errno;
        return;
    }
    if (layer_available(Layer::landlock)) {
        ruleset_ = landlock_ruleset(confinement_, folder, command_);
        error_ = ruleset_ < 0 ? errno : 0;
    }
    if (error_ == 0 && layer_available(Layer::namespaces)) {
        error_ = take_namespaces(folder);
    }
    // The folder in memory that stands in place of a program's, a mount over it, which hides
    // the folder's own rule.
    if (error_ == 0 && ruleset_ >= 0 && confinement_ == Confinement::program &&
        own_run_folder() >= 0) {
        error_ = landlock_allow_folder(ruleset_, own_run_folder(), true);
    }
    // And the run's own /proc, over the machine's, to read as the machine's.
    if (error_ == 0 && ruleset_ >= 0 && kept_mounts().proc_root() >= 0) {
        error_ = landlock_allow_folder(ruleset_, kept_mounts().proc_root(), false);
    }
    // The thread's own filter, once its namespaces are made, which need calls it refuses; then
    // what the child loads over it.
    if (error_ == 0 && layer_available(Layer::seccomp)) {
        error_ = seccomp_enter_thread();
        seccomp_ = seccomp_step(confinement_);
    }
}

Confined::~Confined() = default; // the thread keeps its ruleset and namespaces for the next run

int Confined::take_namespaces(const std::string &folder)
{
    if (namespaces().error() != 0) {
        return namespaces().error();
    }
    namespaces_ = namespaces().fds();
    processes_ = confinement_ == Confinement::program ? program_processes : compiler_processes;
    counted_ = layer_available(Layer::process_count);
    own_pids_ = layer_available(Layer::pid_namespace);
    std::unique_ptr<ThreadPids> &thread_pids = check::thread_pids();
    if (own_pids_ && thread_pids && thread_pids->broken()) {
        thread_pids.reset(); // its init has gone, or was ended from outside: another, for this run
    }
    if (own_pids_ && !thread_pids) {
        kept_mounts().forget(); // its /proc is the last namespace's
        thread_pids = std::make_unique<ThreadPids>(namespaces(), pid_bound() > 0, true);
        if (thread_pids->error() != 0) {
            int error = thread_pids->error();
            thread_pids.reset();
            return error;
        }
    }
    if (own_pids_) {
        run_stack_ = keep_run_stack();
        pid_namespace_ = thread_pids->fd();
        init_ = thread_pids->init();
        served_ = confinement_ == Confinement::program && thread_pids->server() > 0;
        lasting_ = thread_pids->server() > 0 ? 2 : 1;
    }
    if (layer_available(Layer::mount_namespace)) {
        int pids = own_pids_ && own_proc_available() ? thread_pids->fd() : -1;
        mounts_ = kept_mounts().get(namespaces_[0].get(), pids, confinement_, folder, command_);
        if (mounts_ < 0) {
            // A pid namespace whose init went meanwhile shows no /proc: the run is made again.
            int error = errno;
            return own_pids_ && pid_namespace_gone() ? ECHILD : error;
        }
    }
    return 0;
}

bool Confined::own_pids() const
{
    return own_pids_;
}

int thread_server()
{
    const std::unique_ptr<ThreadPids> &pids = thread_pids();
    return pids ? pids->server() : -1;
}

} // namespace check
