#include "compile/compile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace check {
namespace {

#ifdef _WIN32
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

// The compiler speaks English whatever the locale, so that its errors are matched on what they
// mean and its "error:" found: GCC's catalogues translate some messages and not others. Its
// characters stay the locale's, so a UTF-8 terminal still gets its quotes. MSVC reads VSLANG.
std::vector<std::string> compiler_locale()
{
    std::vector<std::string> variables = {"LC_MESSAGES=C", "LANGUAGE=", "VSLANG=1033"};
    const char *all = std::getenv("LC_ALL");
    if (all != nullptr && *all != '\0') { // it would override LC_MESSAGES
        variables.emplace_back("LC_ALL=");
        variables.push_back(std::string("LC_CTYPE=") + all);
    }
    return variables;
}

// Whether the compiler, or a tool it ran, could not write for want of space: ENOSPC as the C
// locale says it, in a source that does not say it itself (an #error could).
bool out_of_space(const Run &run, const std::string &source)
{
    constexpr std::string_view said = "No space left on device";
    if ((run.err + run.out).find(said) == std::string::npos) {
        return false;
    }
    std::ifstream in(std::filesystem::u8path(source), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(said) == std::string::npos;
}

} // namespace

// Visual C++ (cl, or clang-cl) takes options of its own; every other compiler takes GCC's. On
// Windows a GCC's program is linked whole, so that it needs no DLL of the compiler's to run.
std::vector<std::string> compiler_flags(const std::string &compiler)
{
    std::string name = std::filesystem::u8path(compiler).stem().u8string();
    if (name == "cl" || name == "clang-cl") {
        return {"/nologo", "/std:c++17", "/W4", "/EHsc"};
    }
    std::vector<std::string> flags = {"-std=c++17", "-Wall", "-Wextra"};
    if (windows) {
        flags.emplace_back("-static");
    }
    return flags;
}

std::string compiler_environment()
{
    std::string said;
    for (const std::string &variable : compiler_locale()) {
        said += variable + "\n";
    }
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        said += std::string(name) + "=" + (value != nullptr ? value : "") + "\n";
    }
    return said;
}

Run run_compiler(const Compile &job)
{
    if (!job.flags.empty() && job.flags.front() == "/nologo") {
        return run_compiler(job, {"/Fe:" + job.binary, job.source});
    }
    return run_compiler(job, {"-o", job.binary, job.source});
}

Run run_compiler(const Compile &job, const std::vector<std::string> &words)
{
    Launch launch;
    launch.command = job.compiler;
    launch.command.insert(launch.command.end(), job.flags.begin(), job.flags.end());
    launch.command.insert(launch.command.end(), words.begin(), words.end());
    launch.inherit_environment = true; // the compiler is the user's own, and trusted
    for (const char *variable : {"TMPDIR=", "TMP=", "TEMP="}) {
        launch.variables.push_back(variable + job.folder); // its own files stay in the build folder
    }
    std::vector<std::string> locale = compiler_locale();
    launch.variables.insert(launch.variables.end(), locale.begin(), locale.end());
    launch.limits.seconds = compile_seconds;
    launch.limits.file_bytes = std::uint64_t{1} << 30;
    launch.limits.memory_bytes = compile_memory;
    launch.limits.descriptors = 0;
    launch.limits.stop_at_output = false; // its warnings may be many: they are only cut
    launch.folder = job.folder;
    launch.confinement = Confinement::compiler;
    Run run = execute(launch);
    // A full disk says nothing of the source: the checker's own failure, never a verdict.
    if (run.end == End::exited && run.code != 0 &&
        out_of_space(run, job.folder + "/" + job.source)) {
        return failed_run(Fault::folder, ENOSPC, job.folder);
    }
    return run;
}

} // namespace check
