#include "folder.h"

#include "report.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace check {
namespace {

#ifdef _WIN32
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

// A built program's name on this system.
std::string program_file(const char *program)
{
    return std::string(program) + (windows ? ".exe" : "");
}

// Paths are UTF-8 here, whatever the system's own code page.
bool is_file(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

std::string absolute(const std::string &path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::u8path(path), error);
    return error ? path : full.u8string();
}

// Visual C++ (cl, or clang-cl) takes options of its own; every other compiler takes GCC's.
std::vector<std::string> compiler_flags(const std::string &compiler)
{
    std::string name = std::filesystem::u8path(compiler).stem().u8string();
    if (name == "cl" || name == "clang-cl") {
        return {"/nologo", "/std:c++17", "/W4", "/EHsc"};
    }
    return {"-std=c++17", "-Wall", "-Wextra"};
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

// Compiles `source` into `binary`. Returns false, with its outcome set, when it does not.
bool compile(const Settings &settings, const Words &words, const std::string &source,
             const std::string &binary, const std::string &folder, Outcome &outcome,
             int &compiler_error)
{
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
    launch.command.emplace_back(source);
    launch.inherit_environment = true; // the compiler is the user's own, and trusted
    launch.limits.seconds = 120;
    launch.limits.file_bytes = 1UL << 30;
    launch.folder = folder; // where it leaves its objects
    Run compiled = run(launch);
    if (compiled.end == End::exited && compiled.code == 0) {
        return true;
    }
    if (compiled.end == End::not_started) {
        compiler_error = compiled.code;
    }
    std::string command;
    for (std::size_t i = 0; i < settings.compiler.size() + flags.size(); ++i) {
        command += (i == 0 ? "" : " ") + (i < settings.compiler.size()
                                              ? settings.compiler[i]
                                              : flags[i - settings.compiler.size()]);
    }
    outcome.verdict = Verdict::compilation_error;
    outcome.summary = words.verdicts[static_cast<int>(Verdict::compilation_error)];
    outcome.details = std::string(outcome.program) + ": " + outcome.summary + "\n  " +
                      fill(words.compiler_said, {command}) + "\n" +
                      shown_lines(words, first_errors(compiled.err + compiled.out), 12, true);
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

void judge_program(const std::string &binary, const Settings &settings, const Words &words,
                   Outcome &outcome)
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
        ++tried;
        consider(worst, judge_start(expected, ran), std::move(ran), start.args, start.input,
                 Output::pipe);
        if (worst.judgement.verdict == Verdict::time_limit) {
            break; // every other case would wait out the limit as well
        }
    }
    bool all_tried = tried == total;
    if (worst.judgement.verdict < Verdict::time_limit) { // a looping program would loop here too
        static const std::vector<std::string> no_args;
        for (const Loss &loss : losses) {
            if (!available(loss.output)) {
                continue;
            }
            Run ran = run_with(no_args, Input::null, loss.output);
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

FolderResult judge_folder(const std::string &folder, const Settings &settings, const Words &words)
{
    FolderResult result{folder, {}, 0};
    TempFolder build; // the sources' programs, never the learner's folder
    for (const Program &program : programs) {
        Outcome outcome;
        outcome.program = program.name;
        outcome.found = find(folder, program.name);
        std::string binary = absolute(folder + "/" + program_file(program.name));
        if (outcome.found == Found::source) {
            binary = build.path() + "/" + program_file(program.name);
            if (!compile(settings, words, absolute(folder + "/" + program.name + ".cpp"), binary,
                         build.path(), outcome, result.compiler_error)) {
                result.outcomes.push_back(std::move(outcome));
                continue;
            }
        }
        if (outcome.found != Found::nothing) {
            judge_program(binary, settings, words, outcome);
        }
        result.outcomes.push_back(std::move(outcome));
    }
    return result;
}

} // namespace check
