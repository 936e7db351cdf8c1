#include "run/sandbox.h"

#include <atomic>

namespace check {
namespace {

std::atomic<SandboxMode> mode{SandboxMode::layers};

} // namespace

void set_sandbox_mode(SandboxMode chosen)
{
    mode = chosen;
}

SandboxMode sandbox_mode()
{
    return mode;
}

const char *layer_name(Layer layer)
{
    constexpr const char *names[] = {"Landlock", "Landlock TCP", "Landlock scopes", "namespaces",
                                     "seccomp"};
    return names[static_cast<int>(layer)];
}

} // namespace check
