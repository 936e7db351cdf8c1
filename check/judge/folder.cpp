// One folder's programs: found, compiled from a source when there is one, run in every way the
// lesson starts them, and judged; or, for one not there, a file that may have been meant for it.
#include "judge/folder.h"

#include "compile/build.h"
#include "judge/computed.h"
#include "judge/crash.h"
#include "judge/judge.h"
#include "sandbox/sandbox.h"
#include "system/opened_folder.h"
#include "system/platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace check {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

// Paths are UTF-8 here, whatever the system's own code page.
std::string absolute(const std::string &path)
{
    std::error_code error;
    fs::path full = fs::absolute(fs::u8path(path), error);
    return error ? path : full.u8string();
}

// The compiler's first lines from its first error on: a warning is not an error, but clang's
// warning of a text left open comes before the error that it causes.
std::string first_errors(const std::string &said)
{
    std::size_t at = std::min(
        {said.find("error"), said.find("missing terminating"), said.find("undefined reference")});
    if (at == std::string::npos) {
        return said;
    }
    std::size_t line_start = said.rfind('\n', at);
    // The linker's line before the one that names what it lacks: in which function.
    if (line_start != std::string::npos && line_start > 0 &&
        said.compare(line_start + 1, 1, "(") == 0) {
        std::size_t before = said.rfind('\n', line_start - 1);
        return said.substr(before == std::string::npos ? 0 : before + 1);
    }
    return said.substr(line_start == std::string::npos ? 0 : line_start + 1);
}

int error_or_io()
{
    return errno != 0 ? errno : EIO;
}

// Why a hand-in's file was not taken, in its program's row: a link (or a folder that became one)
// is refused as such, a file too large or unreadable (as an archive may leave it: with no rights)
// as that. The folder's own trouble, never the checker's.
void not_taken(int error, const std::string &file, std::uint64_t size, ProgramResult &program)
{
    program.verdict =
        program.found == Found::source ? Verdict::compilation_error : Verdict::runtime_error;
    if (error == ELOOP || error == ENOTDIR) {
        program.refused_link = file;
    } else if (error == EFBIG) {
        program.refused_size = size;
    } else {
        program.unreadable = error;
    }
}

// The source's text, read from the opened folder, written into the build folder, where the
// compiler reads it and nothing else of the learner's folder. Returns whether it was; when it was
// not, sets the program's result, or the folder's fault when that was the checker's.
bool take_source(const OpenedFolder &hand_in, const std::string &file, const std::string &to,
                 std::string &text, ProgramResult &program, FolderResult &result)
{
    std::uint64_t size = 0;
    std::string name = std::string(program.program) + ".cpp";
    int error = hand_in.read(name, largest_source, text, size); // a lesson's is a few KiB
    if (error != 0) {
        not_taken(error, file, size, program);
        return false;
    }
    if (text.empty()) { // as an editor leaves it for a moment while it saves: never compiled
        program.verdict = Verdict::compilation_error;
        program.empty_source = true;
        return false;
    }
    errno = 0;
    std::ofstream out(fs::u8path(to), std::ios::binary);
    out << text;
    out.close();
    if (out.fail()) {
        result.fault = {Trouble::cannot_write, Fault::none, error_or_io(), to, true};
        return false;
    }
    return true;
}

// Compiles the program's source, copied into `folder`, into `binary` there. Returns whether it
// compiled; when it did not, sets the program's result, or the folder's fault when that was the
// checker's.
bool compile(const Settings &settings, const std::string &source, const std::string &folder,
             const std::string &binary, ProgramResult &program, FolderResult &result)
{
    std::string name = std::string(program.program) + ".cpp";
    Compile job;
    job.compiler = settings.compiler;
    job.flags = compiler_flags(settings.compiler.front());
    job.folder = folder;
    job.source = name;
    job.binary = binary;
    const std::vector<std::string> &flags = job.flags;
    Run compiled = build(job, settings.cache);
    if (compiled.end == End::exited && compiled.code == 0) {
        program.compiler_warnings = compiled.err + compiled.out;
        return true;
    }
    if (compiled.end == End::not_started) {
        result.fault = {Trouble::no_compiler, Fault::none, compiled.code,
                        settings.compiler.front()};
        return false;
    }
    if (compiled.end == End::interrupted || compiled.end == End::fault) {
        result.fault = fault_of(compiled);
        result.fault.folders_own = compiled.end == End::fault;
        return false;
    }
    if (compiled.end == End::signalled) { // the system killed it: nothing of the source
        result.fault = {Trouble::compiler_ended, Fault::none, compiled.code, source, true};
        return false;
    }
    program.verdict = Verdict::compilation_error;
    program.compiler_command = settings.compiler;
    program.compiler_command.insert(program.compiler_command.end(), flags.begin(), flags.end());
    if (passed_bound(compiled)) {
        program.compiler_bound = compile_memory;
    }
    if (compiled.end == End::timed_out) {
        program.compiler_seconds = compile_seconds;
    }
    program.compiler_text = first_errors(compiled.err + compiled.out);
    return false;
}

bool out_of_room(int error)
{
#ifdef EDQUOT
    return error == ENOSPC || error == EDQUOT;
#else
    return error == ENOSPC;
#endif
}

// Whether the run was the checker's trouble, not the program's: then the folder says so.
bool checker_trouble(const Run &run, FolderResult &result)
{
    result.fault = fault_of(run);
    // No room for its program (a copy of it for another user): its folder's line, as in its
    // build; another folder's program may fit.
    result.fault.folders_own = run.end == End::fault && out_of_room(run.code);
    return checker_failed(result);
}

// Keeps the case if it is the first with the worst verdict so far; counts the start cases that
// got the same verdict as the one kept. Whichever is kept, what a teacher should know of a run
// (it left processes behind, it was refused a write, the sandbox stopped it) is kept for the
// program.
void keep_if_worst(ProgramResult &program, CaseRun &&ran, bool start)
{
    program.left_processes = program.left_processes || ran.run.left_processes;
    program.refused_write = program.refused_write || ran.run.refused_write;
    program.stopped_for_memory = program.stopped_for_memory || ran.run.stopped_for_memory;
    program.stopped_for_cpu = program.stopped_for_cpu || ran.run.stopped_for_cpu;
    CaseRun &kept = program.worst;
    bool first = kept.run.end == End::not_started && kept.judgement.verdict == Verdict::accepted;
    if (first || ran.judgement.verdict > kept.judgement.verdict) {
        program.same = start ? 1 : 0;
        kept = std::move(ran);
    } else if (start && ran.judgement.verdict == kept.judgement.verdict) {
        ++program.same;
    }
}

// Runs the program in each way a case starts it, each time with the same limits.
class CaseRunner {
  public:
    CaseRunner(const std::string &binary, const Settings &settings, const ProgramResult &program,
               std::vector<std::string> variables = {}, bool resident_only = false)
        : binary_(binary), settings_(settings), variables_(std::move(variables)),
          resident_only_(resident_only)
    {
        const Program *lesson = nullptr;
        for (const Program &p : programs) {
            lesson = std::string_view(p.name) == program.program ? &p : lesson;
        }
        how_.program = program.program;
        how_.expected = as_written(lesson->output, windows);
        how_.seconds = settings.seconds;
    }

    CaseRun run(const std::vector<std::string> &args, Input input, Output output) const
    {
        Launch launch;
        launch.command.push_back(binary_);
        launch.command.insert(launch.command.end(), args.begin(), args.end());
        launch.input = input;
        launch.output = output;
        launch.limits.seconds = settings_.seconds;
        launch.limits.memory_bytes = settings_.memory_bytes;
        launch.variables = variables_;
        launch.limits.resident_only = resident_only_;
        CaseRun ran = how_;
        ran.args = args;
        ran.input = input;
        ran.output = output;
        ran.run = execute(launch);
        return ran;
    }

  private:
    const std::string &binary_;
    const Settings &settings_;
    std::vector<std::string> variables_;
    bool resident_only_;
    CaseRun how_;
};

// What the first start case wrote, which has nothing to read, to tell a program whose output
// changes from one run to the next.
struct FirstRun {
    std::string out;
    bool ended = false;
    bool differs = false; // another case that ended wrote something else
};

// Runs every start case this system can give, but stops at a time limit, which every other
// case would wait out as well. False when the checker failed, as the folder then says.
bool run_starts(const CaseRunner &runner, ProgramResult &program, FolderResult &result,
                FirstRun &first)
{
    int tried = 0;
    auto total = static_cast<int>(std::count_if(
        starts.begin(), starts.end(), [](const Start &start) { return available(start.input); }));
    for (const Start &start : starts) {
        if (!available(start.input)) {
            continue;
        }
        CaseRun ran = runner.run(start.args, start.input, Output::pipe);
        if (checker_trouble(ran.run, result)) {
            return false;
        }
        bool ended = ran.run.end == End::exited;
        if (tried == 0) {
            first.out = ran.run.out;
            first.ended = ended;
        } else {
            first.differs = first.differs || (ended && first.ended && ran.run.out != first.out);
        }
        ++tried;
        ran.judgement = judge_start(ran.expected, ran.run);
        keep_if_worst(program, std::move(ran), true);
        if (program.worst.judgement.verdict == Verdict::time_limit) {
            break;
        }
    }
    program.starts = tried == total ? total : 0;
    return true;
}

// Runs each output that cannot take the text, for a program that got no worse than a wrong
// answer: one that loops or runs out of memory would do it here too.
bool run_losses(const CaseRunner &runner, const Settings &settings, ProgramResult &program,
                FolderResult &result)
{
    if (program.worst.judgement.verdict >= Verdict::memory_limit) {
        return true;
    }
    for (const Loss &loss : losses) {
        if (!available(loss.output)) {
            continue;
        }
        CaseRun ran = runner.run({}, Input::null, loss.output);
        if (checker_trouble(ran.run, result)) {
            return false;
        }
        ran.judgement = judge_loss(ran.run, settings.strict);
        program.unreported_loss |= ran.judgement.unreported_loss && !settings.strict;
        keep_if_worst(program, std::move(ran), false);
    }
    return true;
}

void judge_program(const std::string &binary, const Settings &settings, ProgramResult &program,
                   FolderResult &result)
{
    CaseRunner runner(binary, settings, program);
    FirstRun first;
    if (!run_starts(runner, program, result, first)) {
        return;
    }
    // Waiting for what never comes, it wrote its text whole and right when it had nothing to
    // read: a key it waits for at its end. Else it reads what the lesson sets in the source.
    bool waits = program.worst.judgement.verdict == Verdict::time_limit &&
                 program.worst.input != Input::null && first.ended;
    bool right_alone = compare(program.worst.expected, first.out).kind != Kind::content;
    program.waits_for_key = waits && right_alone;
    program.reads_input = waits && !right_alone;
    if (first.differs) { // by how it was started, or by chance: the first case again tells which
        CaseRun again = runner.run(starts.front().args, starts.front().input, Output::pipe);
        if (checker_trouble(again.run, result)) {
            return;
        }
        program.changing = again.run.end == End::exited && again.run.out != first.out;
    }
    if (!run_losses(runner, settings, program, result)) {
        return;
    }
    program.verdict = program.worst.judgement.verdict;
    if (program.verdict == Verdict::accepted) { // nothing to show: keep no texts
        program.worst.run.out = std::string();
        program.worst.run.err = std::string();
    }
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// The names a learner may give a program in the lesson's own language.
constexpr std::pair<const char *, const char *> translated[] = {
    {"perfil", "profile"},
    {"perfil-const", "profile-const"},
    {"perfil_const", "profile-const"},
    {"profile_const", "profile-const"},
    {"logica", "logic"},
    {"l\xC3\xB3gica", "logic"},
    {"saudacao", "greeting"},
    {"sauda\xC3\xA7\xC3\xA3o", "greeting"},
};

// A name as a download or a copy leaves it: "profile (1)", "profile - Copy"; else empty.
std::string without_copy(const std::string &stem)
{
    std::size_t open = stem.rfind('(');
    if (open != std::string::npos && open > 0 && stem.back() == ')' && open + 2 < stem.size() &&
        stem.find_first_not_of("0123456789", open + 1) == stem.size() - 1) {
        return stem.substr(0, stem.find_last_not_of(' ', open - 1) + 1);
    }
    for (const char *copy : {" - copy", " - c\xC3\xB3pia", " - copia", " copy", "_copy"}) {
        std::size_t size = std::string_view(copy).size();
        if (stem.size() > size && stem.compare(stem.size() - size, size, copy) == 0) {
            return stem.substr(0, stem.size() - size);
        }
    }
    return "";
}

// A file that the learner may have meant as the program, and its right name: the name in other
// letters' case (Profile.cpp), a source with another ending (profile.c, profile.cpp.txt), the
// name translated (perfil.cpp), with what a copy adds ("profile (1).cpp"), or no program's name
// (main.cpp): how a file may have been meant as the program `name`, and the name it should have.
std::optional<NearKind> near_kind(const std::string &name, const fs::path &path,
                                  std::string &target)
{
    std::string file = path.filename().u8string();
    std::string low = lower(file);
    std::string stem = lower(path.stem().u8string());
    std::string ending = lower(path.extension().u8string());
    target = name + ".cpp";
    if ((low == name + ".cpp" || low == program_file(name)) && file != name + ".cpp" &&
        file != program_file(name)) {
        target = low;
        return NearKind::other_case;
    }
    bool source_ending = ending == ".c" || ending == ".cc" || ending == ".cxx" || ending == ".txt";
    if ((stem == name && source_ending) || low == name + ".cpp.txt") {
        return NearKind::other_ending;
    }
    if (std::any_of(std::begin(translated), std::end(translated), [&](const auto &t) {
            return name == t.second &&
                   (low == std::string(t.first) + ".cpp" || low == program_file(t.first));
        })) {
        target = ending == ".cpp" ? name + ".cpp" : program_file(name);
        return NearKind::translated;
    }
    if (ending == ".cpp" && without_copy(stem) == name) {
        return NearKind::copied;
    }
    if (low == "main.cpp") { // as an IDE names it
        return NearKind::unnamed;
    }
    return std::nullopt;
}

// The file in the folder that the program's was most likely meant to be: the first kind, then
// the first name; the others after it, so none goes unsaid. A file named for no program is said
// once, as the first of one program, never among the others.
void find_near(const OpenedFolder &folder, ProgramResult &result)
{
    int error = 0;
    std::vector<NearFile> near;
    for (const std::string &file : folder.list(error)) {
        std::string target;
        std::optional<NearKind> kind = near_kind(result.program, fs::u8path(file), target);
        if (kind) {
            near.push_back({file, target, *kind});
        }
    }
    std::sort(near.begin(), near.end(), [](const NearFile &a, const NearFile &b) {
        return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
    });
    result.near_name.clear();
    result.other_near.clear();
    for (NearFile &file : near) {
        if (result.near_name.empty()) {
            result.near_name = file.name;
            result.near_target = file.target;
            result.near_kind = file.kind;
        } else if (file.kind != NearKind::unnamed) {
            result.other_near.push_back(std::move(file));
        }
    }
}

// The first few entries of a folder that holds none of the four, in order.
void list_folder(const OpenedFolder &folder, FolderResult &result)
{
    constexpr std::size_t most = 6;
    int error = 0;
    std::vector<std::string> names = folder.list(error);
    result.listing_error = error;
    std::sort(names.begin(), names.end());
    result.more_files = names.size() > most;
    names.resize(std::min(names.size(), most));
    result.files = std::move(names);
}

Found found(const OpenedFolder &folder, const char *program)
{
    // A link that names a file is found, to be refused as a link.
    auto there = [&](const std::string &name) {
        EntryKind kind = folder.kind(name);
        return kind == EntryKind::file || kind == EntryKind::link_to_file;
    };
    if (there(std::string(program) + ".cpp")) {
        return Found::source; // what the learner wrote, which a built program may be older than
    }
    return there(program_file(program)) ? Found::built : Found::nothing;
}

ProgramResult unjudged(const OpenedFolder &folder, const char *name, const Settings &settings)
{
    ProgramResult program;
    program.program = name;
    program.found = found(folder, name);
    program.required = std::find(settings.required.begin(), settings.required.end(), name) !=
                       settings.required.end();
    return program;
}

// A program that crashed, built again with the compiler's address and undefined-behaviour checks
// and run once more as it crashed, in the same sandbox: where they name a line of its source,
// the learner is told it. The address space they reserve is bounded by the sandbox's meter of
// what is resident, so only where the sandbox is on.
void find_crash(const Settings &settings, const std::string &folder, ProgramResult &program)
{
    std::vector<std::string> flags = crash_check_flags(settings.compiler.front());
    if (program.worst.run.end != End::signalled || flags.empty() ||
        sandbox_mode() == SandboxMode::off) {
        return;
    }
    Compile job;
    job.compiler = settings.compiler;
    job.flags = compiler_flags(settings.compiler.front());
    job.flags.insert(job.flags.end(), flags.begin(), flags.end());
    job.folder = folder;
    job.source = std::string(program.program) + ".cpp";
    job.binary = folder + "/" + program_file(std::string(program.program) + "-checked");
    Run compiled = build(job, settings.cache);
    if (compiled.end != End::exited || compiled.code != 0) {
        return; // a compiler without the checks' libraries
    }
    Settings checked = settings;
    // The checks' own shadow and quarantine, beside the program's memory.
    checked.memory_bytes =
        settings.memory_bytes == 0 ? 0 : settings.memory_bytes + crash_check_memory;
    CaseRunner runner(job.binary, checked, program, crash_check_variables(), true);
    const CaseRun &worst = program.worst;
    CaseRun again = runner.run(worst.args, worst.input, worst.output);
    CrashPlace place = crash_place(again.run.err, job.source);
    program.crash_line = place.line;
    program.crash = place.what;
}

// The lesson asks logic to compute its results: a source that writes them out is said so, and
// with --strict fails. `source` is the text that was compiled.
void lesson_check(const std::string &source, const Settings &settings, ProgramResult &program)
{
    if (std::string_view(program.program) != "logic") {
        return;
    }
    program.fixed_results = !computes_results(source);
    if (program.fixed_results && settings.strict && program.verdict == Verdict::accepted) {
        program.verdict = Verdict::wrong_answer;
    }
}

// The built program, judged in its place once the opened folder shows it a regular file of its
// own: where it runs is where the lesson's programs look for their classmates' and their DLLs.
// It is started by its name, so a swap after this check is not closed here.
void judge_built(const OpenedFolder &hand_in, const std::string &file, const Settings &settings,
                 ProgramResult &program, FolderResult &result)
{
    int error = hand_in.check(program_file(program.program));
    if (error != 0) {
        not_taken(error, file, 0, program);
    } else {
        judge_program(absolute(file), settings, program, result);
    }
}

// What the source says of the judged run: what writes its last line end; and a wait for input
// that the code reads before it writes all it writes is no wait for a key at the end, though
// what it wrote with nothing to read is right: it reads, named. `source` is the text compiled.
void source_check(const std::string &source, ProgramResult &program)
{
    std::string read = read_before_output(source);
    program.worst.line_end_by = last_output(source);
    if (!read.empty() && (program.waits_for_key || program.reads_input)) {
        program.waits_for_key = false;
        program.reads_input = true;
        program.read_call = read;
    }
}

// Builds the program if it is a source, in a folder of its own, and judges it; sets the
// folder's fault when the trouble was the checker's.
void build_and_judge(const OpenedFolder &hand_in, const std::string &folder,
                     const Settings &settings, ProgramResult &program, FolderResult &result)
{
    auto start = std::chrono::steady_clock::now();
    std::string file = folder + "/" +
                       (program.found == Found::source ? std::string(program.program) + ".cpp"
                                                       : program_file(program.program));
    std::string name = std::string(program.program) + ".cpp";
    if (program.found == Found::nothing) {
        program.verdict = program.required ? Verdict::missing : Verdict::accepted;
        find_near(hand_in, program);
    } else if (hand_in.error() != 0) { // the folder is no longer one, or no longer there
        not_taken(hand_in.error(), file, 0, program);
    } else if (program.found == Found::built) {
        judge_built(hand_in, file, settings, program, result);
    } else {
        // Made only for a source: on some systems each folder removed waits for the disk.
        TempFolder build; // the source's program, never in the learner's folder
        std::string binary = build.path() + "/" + program_file(program.program);
        std::string text;
        if (build.path().empty()) {
            result.fault = {Trouble::cannot_make, Fault::folder, build.error(), temporary_base()};
        } else if (take_source(hand_in, file, build.path() + "/" + name, text, program, result) &&
                   compile(settings, absolute(file), build.path(), binary, program, result)) {
            judge_program(binary, settings, program, result);
            lesson_check(text, settings, program);
            source_check(text, program);
            find_crash(settings, build.path(), program);
        }
    }
    program.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

std::string program_file(const std::string &program)
{
    return program + (windows ? ".exe" : "");
}

Found found_in(const std::string &folder, const char *program)
{
    return found(OpenedFolder(folder), program);
}

CheckerFault fault_of(const Run &run)
{
    if (run.end == End::interrupted) {
        return {Trouble::interrupted, Fault::none, 0, ""};
    }
    if (run.end != End::fault) {
        return {};
    }
    return {Trouble::cannot_make, run.fault, run.code, run.fault_place};
}

// A source named for no program may be any of them: it is said once, for the first.
void unnamed_once(FolderResult &result)
{
    bool said = false;
    for (ProgramResult &program : result.programs) {
        if (program.near_kind == NearKind::unnamed && !program.near_name.empty() && said) {
            program.near_name.clear();
        }
        said = said || (program.near_kind == NearKind::unnamed && !program.near_name.empty());
    }
}

bool holds_near_name(const std::string &folder)
{
    return std::any_of(std::begin(programs), std::end(programs), [&](const Program &p) {
        ProgramResult program;
        program.program = p.name;
        find_near(OpenedFolder(folder), program);
        return !program.near_name.empty();
    });
}

namespace {

FolderResult unjudged_in(const OpenedFolder &hand_in, const std::string &folder,
                         const Settings &settings)
{
    FolderResult result;
    result.folder = folder;
    for (const Program &lesson : programs) {
        result.programs.push_back(unjudged(hand_in, lesson.name, settings));
    }
    if (holds_none(result)) { // nothing to judge: each of the four is missing
        list_folder(hand_in, result);
        for (ProgramResult &program : result.programs) {
            program.required = true;
        }
    }
    return result;
}

void judge_in(const OpenedFolder &hand_in, FolderResult &result, std::size_t index,
              const Settings &settings, FolderResult &trouble)
{
    ProgramResult &program = result.programs[index];
    build_and_judge(hand_in, result.folder, settings, program, trouble);
    program.fault = trouble.fault;
}

} // namespace

FolderResult unjudged_folder(const std::string &folder, const Settings &settings)
{
    return unjudged_in(OpenedFolder(folder), folder, settings);
}

// Opens the folder again: a program judged apart from the others is looked at as it is then.
void judge_one(FolderResult &result, std::size_t index, const Settings &settings,
               FolderResult &trouble)
{
    judge_in(OpenedFolder(result.folder), result, index, settings, trouble);
}

// Each program in turn, all from the one opening of the folder; one the checker failed to build
// leaves the others to be judged, but any other failure, or being stopped, stops the rest.
FolderResult judge_folder(const std::string &folder, const Settings &settings)
{
    OpenedFolder hand_in(folder);
    FolderResult result = unjudged_in(hand_in, folder, settings);
    for (std::size_t i = 0; i < result.programs.size(); ++i) {
        FolderResult trouble;
        judge_in(hand_in, result, i, settings, trouble);
        if (checker_failed(trouble) && !checker_failed(result)) {
            result.fault = trouble.fault;
        }
        if (checker_failed(trouble) && !trouble.fault.folders_own) {
            break;
        }
    }
    unnamed_once(result);
    return result;
}

bool judge_again(FolderResult &result, std::size_t index, const Settings &settings)
{
    OpenedFolder hand_in(result.folder);
    ProgramResult program = unjudged(hand_in, programs[index].name, settings);
    build_and_judge(hand_in, result.folder, settings, program, result);
    if (checker_failed(result)) {
        return false;
    }
    result.programs[index] = std::move(program);
    for (ProgramResult &other : result.programs) { // a rename may have made another's the first
        if (other.found == Found::nothing && other.program != nullptr && *other.program != '\0') {
            other.near_name.clear();
            find_near(hand_in, other);
        }
    }
    unnamed_once(result);
    return true;
}

} // namespace check
