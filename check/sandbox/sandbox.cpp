#include "sandbox/sandbox.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace check {
namespace {

std::atomic<SandboxMode> current_mode{SandboxMode::layers};

// The layers this platform's sandbox is made of: an AppContainer on Windows, the kernel's
// elsewhere.
bool layer_of_platform(Layer layer)
{
#ifdef _WIN32
    return layer == Layer::appcontainer;
#else
    return layer != Layer::appcontainer;
#endif
}

} // namespace

#ifndef _WIN32
bool layer_offered(Layer layer)
{
    return layer_available(layer);
}
#endif

namespace {

std::vector<std::string> &kept_folders()
{
    static std::vector<std::string> folders;
    return folders;
}

std::mutex installations_mutex;
std::map<std::string, std::string> installations;

} // namespace

void keep_from_runs(const std::vector<std::string> &folders)
{
    std::vector<std::string> &kept = kept_folders();
    for (std::string folder : folders) {
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        std::size_t slash = folder.rfind('/');
        std::string parent = slash == std::string::npos ? "" : folder.substr(0, slash);
        for (const std::string &path : {folder, parent}) {
            if (!path.empty() && path.front() == '/' &&
                std::find(kept.begin(), kept.end(), path) == kept.end()) {
                kept.push_back(path);
            }
        }
    }
}

const std::vector<std::string> &kept_from_runs()
{
    return kept_folders();
}

void note_installation(const std::string &real, const std::string &folder)
{
    std::lock_guard<std::mutex> lock(installations_mutex);
    installations[real] = folder;
}

std::string noted_installation(const std::string &real)
{
    std::lock_guard<std::mutex> lock(installations_mutex);
    auto found = installations.find(real);
    return found == installations.end() ? std::string() : found->second;
}

void set_sandbox_mode(SandboxMode mode)
{
    current_mode = mode;
}

SandboxMode sandbox_mode()
{
    return current_mode;
}

const char *layer_name(Layer layer)
{
    constexpr const char *names[] = {"Landlock",
                                     "Landlock TCP (ABI 4)",
                                     "Landlock scopes (ABI 6)",
                                     "namespaces",
                                     "pid namespace",
                                     "mount namespace",
                                     "process count per namespace (Linux 5.14)",
                                     "seccomp",
                                     "AppContainer"};
    return names[static_cast<int>(layer)];
}

std::vector<Layer> missing_layers()
{
    std::vector<Layer> missing;
    for (int layer = 0; layer < static_cast<int>(Layer::count_); ++layer) {
        if (sandbox_mode() != SandboxMode::off && layer_of_platform(static_cast<Layer>(layer)) &&
            !layer_available(static_cast<Layer>(layer))) {
            missing.push_back(static_cast<Layer>(layer));
        }
    }
    return missing;
}

std::vector<Guard> open_guards()
{
    // Open where this platform guards it, by none of the layers it has.
    auto none = [](std::initializer_list<Layer> layers) {
        return std::any_of(layers.begin(), layers.end(), layer_of_platform) &&
               std::none_of(layers.begin(), layers.end(), layer_available);
    };
    std::vector<Guard> open;
    if (sandbox_mode() == SandboxMode::off) {
        return open;
    }
    if (none({Layer::landlock, Layer::appcontainer})) { // a mount namespace hides only some
        open.push_back(Guard::files);
    }
    if (none({Layer::landlock_network, Layer::namespaces, Layer::seccomp, Layer::appcontainer})) {
        open.push_back(Guard::network);
    }
    // For a root checker, those of its other user's, the other runs' among them.
    if (none({Layer::landlock_scope, Layer::pid_namespace, Layer::appcontainer}) &&
        !signals_watched()) {
        open.push_back(Guard::signals);
    }
    if (none({Layer::process_count})) { // which namespaces bring, on a kernel that counts so
        open.push_back(Guard::processes);
    }
    if (none({Layer::seccomp})) {
        open.push_back(Guard::calls);
    }
    // A pid namespace hides them only where the run's /proc is its own.
    if (none({Layer::pid_namespace, Layer::appcontainer}) ||
        (layer_of_platform(Layer::pid_namespace) && !own_proc())) {
        open.push_back(Guard::sight);
    }
    if (none({Layer::mount_namespace, Layer::appcontainer})) {
        open.push_back(Guard::names);
    }
    if (none({Layer::mount_namespace})) { // an AppContainer's folder is the disk's
        open.push_back(Guard::disk);
    }
    if (none({Layer::mount_namespace})) { // which hides the folders given, wherever they are
        open.push_back(Guard::classmates);
    }
    return open;
}

std::string given_layers(const char *other_user)
{
    std::string names;
    if (layer_offered(Layer::landlock)) {
        names = "Landlock ABI " + std::to_string(landlock_abi());
    }
    for (Layer layer : {Layer::namespaces, Layer::pid_namespace, Layer::mount_namespace,
                        Layer::seccomp, Layer::appcontainer}) {
        if (layer_offered(layer)) {
            names += (names.empty() ? "" : ", ") + std::string(layer_name(layer));
        }
        if (layer == Layer::pid_namespace && pid_bound() > 0) {
            names += " (pid_max " + std::to_string(pid_bound()) + ")";
        }
        if (layer == Layer::mount_namespace && own_proc()) {
            names += " (own /proc)";
        }
    }
    if (runs_as_other_user()) {
        names += (names.empty() ? "" : ", ") + std::string(other_user);
    }
    return names;
}

} // namespace check
