#include "run/sandbox.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace check {
namespace {

std::atomic<SandboxMode> current_mode{SandboxMode::layers};

} // namespace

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
    constexpr const char *names[] = {"Landlock", "Landlock TCP (ABI 4)", "Landlock scopes (ABI 6)",
                                     "namespaces", "seccomp"};
    return names[static_cast<int>(layer)];
}

std::vector<Layer> missing_layers()
{
    std::vector<Layer> missing;
    for (int layer = 0; layer < static_cast<int>(Layer::count_); ++layer) {
        if (sandbox_mode() != SandboxMode::off && !layer_available(static_cast<Layer>(layer))) {
            missing.push_back(static_cast<Layer>(layer));
        }
    }
    return missing;
}

std::vector<Guard> open_guards()
{
    auto none = [](std::initializer_list<Layer> layers) {
        return std::none_of(layers.begin(), layers.end(), layer_available);
    };
    std::vector<Guard> open;
    if (sandbox_mode() == SandboxMode::off) {
        return open;
    }
    if (none({Layer::landlock})) {
        open.push_back(Guard::files);
    }
    if (none({Layer::landlock_network, Layer::namespaces, Layer::seccomp})) {
        open.push_back(Guard::network);
    }
    if (none({Layer::landlock_scope}) && !runs_as_other_user()) {
        open.push_back(Guard::signals);
    }
    if (none({Layer::namespaces})) {
        open.push_back(Guard::processes);
    }
    if (none({Layer::seccomp})) {
        open.push_back(Guard::calls);
    }
    return open;
}

std::string given_layers()
{
    std::string names;
    if (layer_available(Layer::landlock)) {
        names = "Landlock ABI " + std::to_string(landlock_abi());
    }
    for (Layer layer : {Layer::namespaces, Layer::seccomp}) {
        if (layer_available(layer)) {
            names += (names.empty() ? "" : ", ") + std::string(layer_name(layer));
        }
    }
    if (runs_as_other_user()) {
        names += (names.empty() ? "" : ", ") + std::string("user 65534");
    }
    return names;
}

} // namespace check
