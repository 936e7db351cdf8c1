#include "compile/identity.h"

#include "compile/compile.h"
#include "run/run.h"
#include "sandbox/sandbox.h"
#include "system/path_search.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#ifdef _WIN32
#include "system/platform.h"
#endif

namespace check {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char separator = ';';
constexpr const char *separators = "\\/:";
constexpr const char *endings[] = {"", ".exe"};
std::string search_path()
{
    const wchar_t *path = _wgetenv(L"PATH");
    return path == nullptr ? std::string() : narrow(path);
}
#else
constexpr char separator = ':';
constexpr const char *separators = "/";
constexpr const char *endings[] = {""};
std::string search_path()
{
    const char *path = std::getenv("PATH");
    return path == nullptr ? "/usr/bin:/bin" : path;
}
#endif

// The file the command runs, as the runner finds it, with every link followed.
fs::path resolved(const std::string &name)
{
    std::error_code error;
    std::vector<std::string> candidates;
    if (name.find_first_of(separators) != std::string::npos) {
        candidates.push_back(name);
    } else {
        for (const char *ending : endings) {
            std::vector<std::string> more =
                path_candidates(search_path(), separator, name + ending);
            candidates.insert(candidates.end(), more.begin(), more.end());
        }
    }
    for (const std::string &candidate : candidates) {
        fs::path path = fs::u8path(candidate);
        if (fs::is_regular_file(path, error)) {
            fs::path real = fs::canonical(path, error);
            return error ? fs::absolute(path, error) : real;
        }
    }
    return {};
}

#ifndef _WIN32
// A question to the compiler itself, which is the user's own: trusted, and with no source, so
// unconfined; the first line it answers with, or empty.
std::string answer(const std::vector<std::string> &compiler, const char *question)
{
    Launch launch;
    launch.command = compiler;
    launch.command.emplace_back(question);
    launch.inherit_environment = true;
    launch.limits.seconds = 30;
    launch.limits.memory_bytes = compile_memory;
    launch.limits.descriptors = 0;
    launch.limits.stop_at_output = false;
    launch.confinement = Confinement::none;
    Run run = execute(launch);
    bool answered = run.end == End::exited && run.code == 0;
    return answered ? run.out.substr(0, run.out.find_first_of("\r\n")) : "";
}

// Where the compiler's own files are, as it finds them itself (behind a wrapper too): the prefix
// above a GCC's cc1plus, or above a clang's resource folder; empty when it says neither. For the
// Linux sandbox: an AppContainer is given the compiler's installation as Windows finds it.
std::string said_installation(const std::vector<std::string> &compiler)
{
    for (const char *question : {"-print-prog-name=cc1plus", "-print-resource-dir"}) {
        std::string path = answer(compiler, question);
        for (const char *below :
             {"/libexec/gcc/", "/lib/gcc/", "/lib64/gcc/", "/lib/clang/", "/lib64/clang/"}) {
            std::size_t at = path.find(below);
            if (!path.empty() && path.front() == '/' && at != std::string::npos && at > 0) {
                return path.substr(0, at);
            }
        }
    }
    return "";
}
#endif

std::string identify(const std::vector<std::string> &compiler)
{
    fs::path file = resolved(compiler.front());
    std::error_code error;
    std::uintmax_t size = fs::file_size(file, error);
    auto time = fs::last_write_time(file, error);
    if (file.empty() || error) {
        return "";
    }
    Launch launch;
    launch.command = compiler;
    launch.command.emplace_back("--version");
    launch.inherit_environment = true;
    launch.limits.seconds = 30;
    launch.limits.memory_bytes = compile_memory;
    launch.limits.descriptors = 0;
    launch.limits.stop_at_output = false;
    launch.confinement = Confinement::none; // as for its other questions
    Run version = execute(launch);
    if (version.end != End::exited) {
        return "";
    }
#ifndef _WIN32
    std::string installed = said_installation(compiler);
    if (!installed.empty()) {
        note_installation(file.u8string(), installed);
    }
#endif
    return file.u8string() + "\n" + std::to_string(size) + "\n" +
           std::to_string(time.time_since_epoch().count()) + "\n" + version.out + version.err;
}

} // namespace

std::string compiler_identity(const std::vector<std::string> &compiler)
{
    static std::mutex mutex;
    static std::map<std::vector<std::string>, std::string> known;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = known.find(compiler);
    if (found == known.end()) {
        found = known.emplace(compiler, compiler.empty() ? "" : identify(compiler)).first;
    }
    return found->second;
}

} // namespace check
