#include "folder.h"

#include "platform.h"
#include "report.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace check {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

// The compiler's own bounds: generous for any lesson, and short of the machine's memory.
constexpr double compile_seconds = 120;
constexpr unsigned long compile_memory = 2UL << 30;

// A built program's name on this system.
std::string program_file(const char *program)
{
    return std::string(program) + (windows ? ".exe" : "");
}

// Paths are UTF-8 here, whatever the system's own code page.
bool is_file(const std::string &path)
{
    std::error_code error;
    return fs::is_regular_file(fs::u8path(path), error);
}

bool is_link(const std::string &path)
{
    std::error_code error;
    return fs::is_symlink(fs::u8path(path), error);
}

std::string absolute(const std::string &path)
{
    std::error_code error;
    fs::path full = fs::absolute(fs::u8path(path), error);
    return error ? path : full.u8string();
}

// Visual C++ (cl, or clang-cl) takes options of its own; every other compiler takes GCC's. On
// Windows a GCC's program is linked whole, so that it needs no DLL of the compiler's to run.
std::vector<std::string> compiler_flags(const std::string &compiler)
{
    std::string name = fs::u8path(compiler).stem().u8string();
    if (name == "cl" || name == "clang-cl") {
        return {"/nologo", "/std:c++17", "/W4", "/EHsc"};
    }
    std::vector<std::string> flags = {"-std=c++17", "-Wall", "-Wextra"};
    if (windows) {
        flags.emplace_back("-static");
    }
    return flags;
}

// The compiler's first lines from its first error on: a warning is not an error.
std::string first_errors(const std::string &said)
{
    std::size_t at = said.find("error");
    if (at == std::string::npos) {
        return said;
    }
    std::size_t line_start = said.rfind('\n', at);
    return said.substr(line_start == std::string::npos ? 0 : line_start + 1);
}

// The source, copied into the build folder, where the compiler reads it and nothing else of the
// learner's folder.
bool copy_source(const std::string &from, const std::string &to)
{
    std::ifstream in(fs::u8path(from), std::ios::binary);
    std::ofstream out(fs::u8path(to), std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in.good() || in.eof() ? !out.fail() : false;
}

void set_verdict(Outcome &outcome, const Words &words, Verdict verdict, const std::string &why)
{
    outcome.verdict = verdict;
    outcome.summary = words.verdicts[static_cast<int>(verdict)];
    outcome.details = std::string(outcome.program) + ": " + outcome.summary + "\n  " + why + "\n";
}

// Compiles the program's source, copied into `folder`, into `binary` there. Returns whether it
// compiled; when it did not, sets the outcome, or the folder's fault when that was the checker's.
bool compile(const Settings &settings, const Words &words, const std::string &source,
             const std::string &folder, const std::string &binary, Outcome &outcome,
             FolderResult &result)
{
    std::string name = std::string(outcome.program) + ".cpp";
    if (!copy_source(source, folder + "/" + name)) {
        result.fault = fill(words.cannot_write, {folder + "/" + name, reason(words, errno)});
        return false;
    }
    std::vector<std::string> flags = compiler_flags(settings.compiler.front());
    Launch launch;
    launch.command = settings.compiler;
    launch.command.insert(launch.command.end(), flags.begin(), flags.end());
    if (flags.front() == "/nologo") {
        launch.command.emplace_back("/Fe:" + binary);
    } else {
        launch.command.emplace_back("-o");
        launch.command.emplace_back(binary);
    }
    launch.command.push_back(name);
    launch.inherit_environment = true; // the compiler is the user's own, and trusted
    for (const char *variable : {"TMPDIR=", "TMP=", "TEMP="}) {
        launch.variables.push_back(variable + folder); // its own files stay in the build folder
    }
    launch.limits.seconds = compile_seconds;
    launch.limits.file_bytes = 1UL << 30;
    launch.limits.memory_bytes = compile_memory;
    launch.limits.descriptors = 0;
    launch.limits.stop_at_output = false; // its warnings may be many: they are only cut
    launch.folder = folder;
    Run compiled = run(launch);
    if (compiled.end == End::exited && compiled.code == 0) {
        return true;
    }
    if (compiled.end == End::not_started) {
        result.fault =
            fill(words.no_compiler, {settings.compiler.front(), reason(words, compiled.code)});
        return false;
    }
    if (compiled.end == End::interrupted || compiled.end == End::fault) {
        result.interrupted = compiled.end == End::interrupted;
        result.fault = fault_of(compiled, words);
        return false;
    }
    std::string command;
    for (std::size_t i = 0; i < settings.compiler.size() + flags.size(); ++i) {
        command += (i == 0 ? "" : " ") + (i < settings.compiler.size()
                                              ? settings.compiler[i]
                                              : flags[i - settings.compiler.size()]);
    }
    set_verdict(outcome, words, Verdict::compilation_error, fill(words.compiler_said, {command}));
    if (compiled.peak_memory >= compile_memory / 2 || compiled.end == End::cpu_limit) {
        outcome.details +=
            "  " + fill(words.compiler_memory, {std::to_string(compile_memory >> 20)}) + "\n";
    }
    outcome.details += shown_lines(words, first_errors(compiled.err + compiled.out), 12, true);
    return false;
}

// The case a program is shown by: the first one with its worst verdict.
struct Worst {
    Judgement judgement;
    Run run;
    const std::vector<std::string> *args = nullptr;
    Input input = Input::null;
    Output output = Output::pipe;
    int same = 0; // how many start cases failed in the same way
};

void consider(Worst &worst, const Judgement &judgement, Run &&run,
              const std::vector<std::string> &args, Input input, Output output)
{
    if (judgement.verdict > worst.judgement.verdict || worst.args == nullptr) {
        worst = Worst{judgement, std::move(run), &args, input, output, 1};
    } else if (judgement.verdict == worst.judgement.verdict && run.out == worst.run.out &&
               run.err == worst.run.err) {
        ++worst.same;
    }
}

// Whether the run was the checker's trouble, not the program's: then the folder says so.
bool troubled(const Run &run, const Words &words, FolderResult &result)
{
    if (run.end != End::interrupted && run.end != End::fault) {
        return false;
    }
    result.interrupted = run.end == End::interrupted;
    result.fault = fault_of(run, words);
    return true;
}

void judge_program(const std::string &binary, const Settings &settings, const Words &words,
                   Outcome &outcome, FolderResult &result)
{
    const Program *program = nullptr;
    for (const Program &p : programs) {
        program = std::string_view(p.name) == outcome.program ? &p : program;
    }
    std::string expected = as_written(program->output, windows);
    auto run_with = [&](const std::vector<std::string> &args, Input input, Output output) {
        Launch l;
        l.command.push_back(binary);
        l.command.insert(l.command.end(), args.begin(), args.end());
        l.input = input;
        l.output = output;
        l.limits.seconds = settings.seconds;
        l.limits.memory_bytes = settings.memory_bytes;
        return run(l);
    };

    Worst worst;
    std::size_t tried = 0;
    auto total = static_cast<std::size_t>(std::count_if(
        starts.begin(), starts.end(), [](const Start &start) { return available(start.input); }));
    for (const Start &start : starts) {
        if (!available(start.input)) {
            continue;
        }
        Run ran = run_with(start.args, start.input, Output::pipe);
        if (troubled(ran, words, result)) {
            return;
        }
        ++tried;
        consider(worst, judge_start(expected, ran), std::move(ran), start.args, start.input,
                 Output::pipe);
        if (worst.judgement.verdict == Verdict::time_limit) {
            break; // every other case would wait out the limit as well
        }
    }
    bool all_tried = tried == total;
    // A program that loops or runs out of memory would do it here too.
    if (worst.judgement.verdict < Verdict::memory_limit) {
        static const std::vector<std::string> no_args;
        for (const Loss &loss : losses) {
            if (!available(loss.output)) {
                continue;
            }
            Run ran = run_with(no_args, Input::null, loss.output);
            if (troubled(ran, words, result)) {
                return;
            }
            Judgement judgement = judge_loss(ran, settings.strict);
            outcome.unreported_loss |= judgement.unreported_loss && !settings.strict;
            if (judgement.verdict > worst.judgement.verdict) {
                worst = Worst{judgement, std::move(ran), &no_args, Input::null, loss.output, 0};
            }
        }
    }
    outcome.verdict = worst.judgement.verdict;
    Case how{program->name, *worst.args, worst.input, worst.output, expected, settings.seconds};
    outcome.summary = summary(words, worst.judgement, worst.run, how);
    if (outcome.verdict != Verdict::accepted) {
        outcome.details = details(words, worst.judgement, worst.run, how);
        auto same = static_cast<std::size_t>(worst.same);
        if (worst.output == Output::pipe && all_tried) { // a start case, not a lost write
            std::string all = std::to_string(total);
            outcome.details +=
                "  " +
                (same == total ? fill(words.same_in_all, {all})
                 : same == 1   ? std::string(words.only_this_way)
                               : fill(words.same_in_some, {std::to_string(same), all})) +
                "\n";
        }
    }
}

} // namespace

Found find(const std::string &folder, const char *program)
{
    if (is_file(folder + "/" + program + ".cpp")) {
        return Found::source; // what the learner wrote, which a built program may be older than
    }
    return is_file(folder + "/" + program_file(program)) ? Found::built : Found::nothing;
}

std::string fault_of(const Run &run, const Words &words)
{
    if (run.end == End::interrupted) {
        return words.interrupted;
    }
    if (run.end != End::fault) {
        return "";
    }
    return cannot_make(words, run.fault, run.fault_place, run.code);
}

std::string cannot_make(const Words &words, Fault fault, const std::string &place, int error)
{
    std::string what = fill(words.faults[static_cast<int>(fault) - 1], {place});
    return fill(words.cannot_make, {what, reason(words, error)});
}

FolderResult judge_folder(const std::string &folder, const Settings &settings, const Words &words)
{
    FolderResult result{folder, {}, "", false};
    TempFolder build; // the sources' programs, never the learner's folder
    for (const Program &program : programs) {
        Outcome outcome;
        outcome.program = program.name;
        outcome.found = find(folder, program.name);
        std::string file = folder + "/" +
                           (outcome.found == Found::source ? std::string(program.name) + ".cpp"
                                                           : program_file(program.name));
        std::string binary = absolute(file);
        if (outcome.found != Found::nothing && is_link(file)) {
            set_verdict(outcome, words,
                        outcome.found == Found::source ? Verdict::compilation_error
                                                       : Verdict::runtime_error,
                        fill(words.link_refused, {printable(file)}));
        } else if (outcome.found == Found::source && build.path().empty()) {
            result.fault = cannot_make(words, Fault::folder, temporary_base(), build.error());
        } else if (outcome.found == Found::source) {
            binary = build.path() + "/" + program_file(program.name);
            if (compile(settings, words, absolute(file), build.path(), binary, outcome, result)) {
                judge_program(binary, settings, words, outcome, result);
            }
        } else if (outcome.found == Found::built) {
            judge_program(binary, settings, words, outcome, result);
        }
        result.outcomes.push_back(std::move(outcome));
        if (!result.fault.empty()) {
            break;
        }
    }
    return result;
}

} // namespace check
