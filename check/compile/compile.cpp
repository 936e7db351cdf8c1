#include "compile/compile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace check {
namespace {

#ifdef _WIN32
constexpr bool windows = true;
constexpr int killed_signal = 9;
#else
constexpr bool windows = false;
constexpr int killed_signal = SIGKILL;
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

// Whether a line of the compiler's is its own, or a tool's it ran ("cc1plus: out of memory",
// "/usr/bin/ld: final link failed: ..."), not a diagnostic at a place in a source
// ("profile.cpp:3:5: error: ...").
bool tools_own(std::string_view line)
{
    std::size_t colon = line.find(':');
    std::size_t digits = colon == std::string_view::npos ? 0 : colon + 1;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    return colon == std::string_view::npos || digits == colon + 1 || digits >= line.size() ||
           line[digits] != ':';
}

// Whether the compiler, or a tool it ran, said `said` in a line of its own, where the source
// does not say it itself (an #error could).
bool says(const Run &run, const std::string &source_text, std::string_view said)
{
    std::string text = run.err + "\n" + run.out;
    bool found = false;
    for (std::size_t start = 0; start < text.size() && !found;) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        found = line.find(said) != std::string_view::npos && tools_own(line);
        start = end + 1;
    }
    return found && source_text.find(said) == std::string::npos;
}

std::string read_text(const std::string &path)
{
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The most a GCC said it asked for at once when it ran out ("out of memory allocating 2147483664
// bytes"); 0 when it did not say.
std::uint64_t asked_for(const Run &run)
{
    constexpr std::string_view said = "out of memory allocating ";
    std::size_t at = run.err.find(said);
    return at == std::string::npos ? 0
                                   : std::strtoull(run.err.c_str() + at + said.size(), nullptr, 10);
}

// How the system's trouble ends a compile, as the C locale says it: what it says nothing of the
// source by, and the errno it is; ENOMEM is the system's only short of the compiler's bound.
struct Transient {
    std::string_view said;
    int error;
    Fault made;
};

constexpr Transient transients[] = {
    {"No space left on device", ENOSPC, Fault::folder},
#ifdef EDQUOT
    {"Disk quota exceeded", EDQUOT, Fault::folder},
#endif
    {"Resource temporarily unavailable", EAGAIN, Fault::process}, // a fork refused
    {"Cannot allocate memory", ENOMEM, Fault::process},
    {"out of memory", ENOMEM, Fault::process},
    {"virtual memory exhausted", ENOMEM, Fault::process},
    {"std::bad_alloc", ENOMEM, Fault::process},
};

// A GCC's driver and a clang's say so when the system ended the compiler they ran.
constexpr std::string_view killed[] = {"Killed signal terminated program",
                                       "unable to execute command: Killed"};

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

bool passed_bound(const Run &run)
{
    if (run.end == End::cpu_limit) {
        return true;
    }
    bool said = run.end == End::exited && run.code != 0 &&
                std::any_of(std::begin(transients), std::end(transients), [&](const Transient &t) {
                    return t.error == ENOMEM && says(run, "", t.said);
                });
    return said && std::max(run.peak_memory, asked_for(run)) >= compile_memory / 2;
}

namespace {

// The compile, ended by the system's trouble rather than by its source: killed, as a killed
// compiler is said by the driver that ran it; else the checker's failure, which no cache keeps.
Run as_the_system_ended(Run run, const std::string &source)
{
    if (run.end != End::exited || run.code == 0 || passed_bound(run)) {
        return run;
    }
    std::string text = read_text(source);
    auto said = [&](std::string_view words) { return says(run, text, words); };
    if (std::any_of(std::begin(killed), std::end(killed), said)) {
        run.end = End::signalled;
        run.code = killed_signal;
        return run;
    }
    const Transient *transient =
        std::find_if(std::begin(transients), std::end(transients),
                     [&](const Transient &each) { return said(each.said); });
    if (transient != std::end(transients)) {
        std::string folder = source.substr(0, source.rfind('/'));
        return failed_run(transient->made, transient->error,
                          transient->made == Fault::folder ? folder : "");
    }
    return run;
}

} // namespace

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
    return as_the_system_ended(execute(launch), job.folder + "/" + job.source);
}

} // namespace check
