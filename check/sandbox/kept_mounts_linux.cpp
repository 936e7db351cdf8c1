// The mount namespace of a thread's runs (mounts.cpp makes it), kept while its runs show the same
// paths: what each run must see of the places it covers, and a program's folder in memory.
#include "sandbox/sandbox_linux.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace check {
namespace {

// What a program's folder may hold, in memory: the lesson's programs write nothing there.
constexpr std::uint64_t own_folder_bytes = std::uint64_t{64} << 20;
constexpr unsigned own_folder_files = 4096;

// The words of a command that name a file by its whole path: the others (options, a file in its
// run folder) show nothing, and a relative one would be read from the checker's own folder.
std::vector<std::string> whole_paths(const std::vector<std::string> &command)
{
    std::vector<std::string> paths;
    std::copy_if(command.begin(), command.end(), std::back_inserter(paths),
                 [](const std::string &word) { return !word.empty() && word[0] == '/'; });
    return paths;
}

// What a run must see of the places its mount namespace covers: its folder, and its command's
// files and folders (a file by its folder, under its own name and once links are followed), and
// a compiler's installation.
std::vector<std::string> to_show(Confinement confinement, const std::string &folder,
                                 const std::vector<std::string> &command)
{
    std::vector<std::string> paths{folder};
    for (const std::string &word : whole_paths(command)) {
        char real[PATH_MAX];
        const char *names[] = {word.c_str(), realpath(word.c_str(), real)};
        for (const char *path : names) {
            struct stat status {};
            if (path != nullptr && path[0] == '/' && stat(path, &status) == 0) {
                std::string own = path;
                paths.push_back(S_ISDIR(status.st_mode) ? own : own.substr(0, own.rfind('/')));
            }
        }
    }
    if (confinement == Confinement::compiler && !command.empty()) {
        paths.push_back(installation(command.front()));
    }
    std::vector<std::string> shown;
    for (const std::string &path : paths) {
        if (!path.empty() && hides(path) &&
            std::find(shown.begin(), shown.end(), path) == shown.end()) {
            shown.push_back(path);
        }
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

thread_local KeptMounts mounts_of_thread;

} // namespace

int KeptMounts::get(int user, int pids, Confinement confinement, const std::string &folder,
                    const std::vector<std::string> &command)
{
    std::vector<std::string> asked{confinement == Confinement::compiler ? "c" : "p", folder};
    std::vector<std::string> paths = whole_paths(command);
    asked.insert(asked.end(), paths.begin(), paths.end());
    if (made_.ns.get() >= 0 && asked == asked_) { // the same files again: nothing to look at
        return made_.ns.get();
    }
    std::vector<std::string> shown = to_show(confinement, folder, command);
    // A program's folder is one in memory, bounded in size and files, which only the
    // namespace holds: what a run writes there takes nothing of the machine's disk.
    OwnFolder own;
    if (confinement == Confinement::program) {
        uid_t owner = is_root() ? other_user : getuid();
        own = {folder, own_folder_bytes, own_folder_files, owner,
               is_root() ? other_user : getgid()};
    }
    if (made_.ns.get() < 0 || shown != shown_ || own.path != own_) {
        MountsMade made = mount_namespace(user, shown, own, pids);
        if (made.ns.get() < 0) {
            return -1;
        }
        keep(std::move(shown), own.path, std::move(made));
    }
    asked_ = std::move(asked);
    return made_.ns.get();
}

void KeptMounts::keep(std::vector<std::string> shown, std::string own, MountsMade made)
{
    made_ = std::move(made);
    shown_ = std::move(shown);
    own_ = std::move(own);
    asked_.clear();
}

KeptMounts &kept_mounts()
{
    return mounts_of_thread;
}

int own_run_folder()
{
    return mounts_of_thread.own_root();
}

void renew_own_run_folder()
{
    mounts_of_thread.forget();
}

} // namespace check
