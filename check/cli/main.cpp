// first-steps-check: judges a learner's versions of the four programs, folder by folder.
#include "base/text.h"
#include "cli/gradebooks.h"
#include "cli/grading.h"
#include "cli/progress.h"
#include "cli/watch.h"
#include "intake/intake.h"
#include "judge/class.h"
#include "report/csv.h"
#include "report/html.h"
#include "report/junit.h"
#include "report/report.h"
#include "report/screen.h"
#include "report/vpl.h"
#include "sandbox/sandbox.h"
#include "system/interrupt.h"
#include "system/platform.h"
#include "words/gradebook_words.h"
#include "words/intake_words.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace check;

namespace {

struct Options {
    const Words *words = &words_for_locale();
    Settings settings;
    Grading grading;
    bool brief = false;
    bool as_class = false; // a table with a row per folder, even for one
    bool require_given = false;
    bool watch = false;
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
    std::string junit;
    std::string csv;
    std::string html;
    Gradebooks gradebooks;
    std::vector<std::string> folders;
};

// The words a folder left behind is named in: set once, before any folder is made.
const Words *removal_words = nullptr;

void say_removal_failure(const std::string &path, int error)
{
    const Words &words = removal_words != nullptr ? *removal_words : english;
    std::string why = error != 0 ? reason(words, error) : std::string(words.not_empty);
    std::fputs(fill(words.cannot_remove, {path, why}).c_str(), stderr);
}

[[noreturn]] void fail(const Words &words, const std::string &message, bool usage)
{
    std::fputs(message.c_str(), stderr);
    if (usage) {
        std::fputs(words.usage, stderr);
    }
    std::exit(2);
}

// The report, or the first reason it could not be written.
bool write_out(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

[[noreturn]] void write_failed(const Words &words, int error)
{
    fail(words, fill(words.write_error, {reason(words, error)}), false);
}

bool positive(std::string_view text, double &value, double most)
{
    char *end = nullptr;
    std::string copy(text);
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return !copy.empty() && *end == '\0' && errno == 0 && value > 0 && value <= most;
}

// "all", "none", or programs' names parted by commas.
bool required(std::string_view list, std::vector<std::string> &names)
{
    names.clear();
    if (list == "none") {
        return true;
    }
    if (list == "all") {
        std::transform(std::begin(programs), std::end(programs), std::back_inserter(names),
                       [](const Program &program) { return std::string(program.name); });
        return true;
    }
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = std::min(list.find(',', start), list.size());
        std::string_view name = list.substr(start, end - start);
        if (std::none_of(std::begin(programs), std::end(programs),
                         [&](const Program &p) { return name == p.name; })) {
            return false;
        }
        names.emplace_back(name);
        start = end + 1;
    }
    return true;
}

void set_jobs(Options &options, std::string_view jobs, std::string_view /*arg*/)
{
    double number = 0;
    if (!positive(jobs, number, 1024) || number != static_cast<unsigned>(number)) {
        fail(*options.words, fill(options.words->bad_value, {jobs}), true);
    }
    options.jobs = static_cast<unsigned>(number);
}

// The language is read first, so that every message is in it.
const Words *language_of(const std::vector<std::string> &argv)
{
    const Words *words = &words_for_locale();
    for (std::size_t i = 1; i < argv.size(); ++i) {
        std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        std::string_view lang = arg == "--lang" && i + 1 < argv.size()
                                    ? std::string_view(argv[i + 1])
                                : arg.rfind("--lang=", 0) == 0 ? arg.substr(7)
                                                               : "";
        if (lang == "pt" || lang == "en") {
            words = lang == "pt" ? &portuguese : &english;
        }
    }
    return words;
}

[[noreturn]] void bad_value(const Options &options, std::string_view what)
{
    fail(*options.words, fill(options.words->bad_value, {what}), true);
}

[[noreturn]] void say_and_exit(const Options &options, const std::string &text)
{
    if (!write_out(text)) {
        write_failed(*options.words, errno);
    }
    std::exit(0);
}

// What an option takes: nothing; a value after = or as the next word; or, for a short option,
// a value right after it (-j4) or as the next word.
enum class Takes { nothing, value, attached };

// What an option does with its value; `arg` is the word as it was given.
using Apply = void (*)(Options &options, std::string_view value, std::string_view arg);

struct Option {
    std::string_view name;
    Takes takes;
    Apply apply;
};

const Option options_table[] = {
    {"--help", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) {
         say_and_exit(o, std::string(o.words->usage) + "\n" + o.words->help);
     }},
    {"--version", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) {
         std::string layers = given_layers(o.words->sandbox_other_user);
         say_and_exit(o, "first-steps-check " FIRST_STEPS_VERSION "\n" +
                             fill(o.words->sandbox_layers,
                                  {layers.empty() ? o.words->sandbox_none : layers}));
     }},
    {"--strict", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.settings.strict = true; }},
    {"--brief", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.brief = true; }},
    {"--no-cache", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.settings.cache = false; }},
    {"--lang", Takes::value,
     [](Options &o, std::string_view lang, std::string_view) {
         if (lang != "pt" && lang != "en") {
             bad_value(o, lang);
         }
     }},
    {"--time-limit", Takes::value,
     [](Options &o, std::string_view seconds, std::string_view arg) {
         if (!positive(seconds, o.settings.seconds, 3600)) {
             bad_value(o, arg);
         }
     }},
    {"--memory-limit", Takes::value,
     [](Options &o, std::string_view mib, std::string_view arg) {
         double number = 0;
         if (mib != "0" && (!positive(mib, number, 1 << 20) || number != std::floor(number))) {
             bad_value(o, arg);
         }
         // 0 is none, for programs built with the sanitizers, which reserve terabytes.
         o.settings.memory_bytes = mib == "0" ? 0 : static_cast<std::uint64_t>(number) << 20;
     }},
    {"--sandbox", Takes::value,
     [](Options &o, std::string_view mode, std::string_view arg) {
         if (mode != "strict" && mode != "off") {
             bad_value(o, arg);
         }
         set_sandbox_mode(mode == "strict" ? SandboxMode::strict : SandboxMode::off);
     }},
    {"--class", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.as_class = true; }},
    {"--watch", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.watch = true; }},
    {"--require", Takes::value,
     [](Options &o, std::string_view list, std::string_view arg) {
         if (!required(list, o.settings.required)) {
             bad_value(o, arg);
         }
         o.require_given = true;
     }},
    {"--points", Takes::value,
     [](Options &o, std::string_view list, std::string_view arg) {
         if (!parse_points(list, o.grading)) {
             bad_value(o, arg);
         }
     }},
    {"--scale", Takes::value,
     [](Options &o, std::string_view scale, std::string_view arg) {
         if (!parse_scale(scale, o.grading)) {
             bad_value(o, arg);
         }
     }},
    {"--credit", Takes::value,
     [](Options &o, std::string_view list, std::string_view arg) {
         if (!parse_credit(list, o.grading)) {
             bad_value(o, arg);
         }
     }},
    {"--junit", Takes::value,
     [](Options &o, std::string_view file, std::string_view) { o.junit = file; }},
    {"--csv", Takes::value,
     [](Options &o, std::string_view file, std::string_view) { o.csv = file; }},
    {"--html", Takes::value,
     [](Options &o, std::string_view file, std::string_view) { o.html = file; }},
    {"--json", Takes::value,
     [](Options &o, std::string_view file, std::string_view) { o.gradebooks.json = file; }},
    {"--gradescope", Takes::value,
     [](Options &o, std::string_view file, std::string_view) { o.gradebooks.gradescope = file; }},
    {"--classroom", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.gradebooks.classroom = true; }},
    {"--vpl", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.gradebooks.vpl = true; }},
    {"--moodle-worksheet", Takes::value,
     [](Options &o, std::string_view file, std::string_view) { o.gradebooks.worksheet = file; }},
    {"--grade-absent", Takes::nothing,
     [](Options &o, std::string_view, std::string_view) { o.gradebooks.absent_zero = true; }},
    {"--feedback", Takes::value,
     [](Options &o, std::string_view file, std::string_view) { o.gradebooks.feedback = file; }},
    {"--jobs", Takes::value, set_jobs},
    {"-j", Takes::attached, set_jobs},
};

const Option *option_named(std::string_view arg)
{
    for (const Option &option : options_table) {
        bool prefix = arg.rfind(option.name, 0) == 0;
        bool matches = option.takes == Takes::nothing ? arg == option.name
                       : option.takes == Takes::attached
                           ? prefix
                           : arg == option.name || (prefix && arg.size() > option.name.size() &&
                                                    arg[option.name.size()] == '=');
        if (matches) {
            return &option;
        }
    }
    return nullptr;
}

// A gradebook that takes one student's result, asked for a class.
void refuse_gradebooks_for_many(const Options &options)
{
    if (options.gradebooks.any_for_one() && options.as_class) {
        const char *option = options.gradebooks.vpl         ? "--vpl"
                             : options.gradebooks.classroom ? "--classroom"
                                                            : "--gradescope";
        fail(*options.words, fill(gradebook_words(*options.words).one_folder, {option}), true);
    }
}

// Every folder named, and every option applied in order; a watch takes one folder and no report.
Options parse(const std::vector<std::string> &argv)
{
    Options options;
    options.words = language_of(argv);
    const Words &words = *options.words;
    bool only_folders = false;
    for (std::size_t i = 1; i < argv.size(); ++i) {
        std::string_view arg = argv[i];
        if (only_folders || arg == "-" || arg.empty() || arg[0] != '-') {
            options.folders.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            only_folders = true;
            continue;
        }
        const Option *option = option_named(arg);
        if (option == nullptr) {
            fail(words, fill(words.unknown_option, {arg}), true);
        }
        std::string_view value;
        std::size_t after = option->name.size() + (option->takes == Takes::value ? 1 : 0);
        if (option->takes != Takes::nothing && arg.size() > option->name.size()) {
            value = arg.substr(after);
        } else if (option->takes != Takes::nothing && i + 1 >= argv.size()) {
            fail(words, fill(words.needs_value, {option->name}), true);
        } else if (option->takes != Takes::nothing) {
            value = argv[++i];
        }
        option->apply(options, value, arg);
    }
    if (options.folders.empty()) {
        options.folders.emplace_back(".");
    }
    if (options.watch &&
        (options.folders.size() > 1 || options.as_class || !options.junit.empty() ||
         !options.csv.empty() || !options.html.empty())) {
        fail(words, words.watch_alone, true);
    }
    options.as_class = options.as_class || options.folders.size() > 1;
    refuse_gradebooks_for_many(options);
    // An autograder's step passes only with every program there, unless told otherwise.
    if (options.gradebooks.any_for_one() && !options.require_given) {
        required("all", options.settings.required);
    }
    return options;
}

// The class as the platforms lay it out: the folders to judge, in place of those given. A file
// among them is skipped with a line; a zip refused is a row that says why, even alone.
// The folders no run may see: each one given and each hand-in, by its path made absolute and by
// its real one, with their parents.
void keep_class_from_runs(const std::vector<std::string> &folders)
{
    std::vector<std::string> paths;
    for (const std::string &folder : folders) {
        std::error_code error;
        std::filesystem::path given = std::filesystem::u8path(folder);
        std::filesystem::path full = std::filesystem::absolute(given, error).lexically_normal();
        if (!error) {
            paths.push_back(full.u8string());
        }
        std::filesystem::path real = std::filesystem::canonical(given, error);
        if (!error) {
            paths.push_back(real.u8string());
        }
    }
    keep_from_runs(paths);
}

void take_class_in(Options &options, Intake &intake)
{
    keep_class_from_runs(options.folders);
    const Words &words = *options.words;
    std::vector<std::string> reports = options.gradebooks.files();
    reports.insert(reports.end(), {options.junit, options.csv, options.html});
    intake = take_in(options.folders, reports, options.as_class);
    for (const Skipped &skipped : intake.skipped) {
        std::fputs(fill(intake_words(words).untaken[skipped.why],
                        {printable(skipped.path), printable(skipped.plugin)})
                       .c_str(),
                   stderr);
    }
    if (intake.hand_ins.empty()) {
        fail(words, words.no_folders, false);
    }
    options.as_class =
        options.as_class || intake.spread ||
        std::any_of(intake.hand_ins.begin(), intake.hand_ins.end(),
                    [](const HandIn &h) { return h.taken.refused != Refusal::none; });
    options.folders.clear();
    for (const HandIn &hand_in : intake.hand_ins) {
        options.folders.push_back(hand_in.folder);
    }
}

// Every folder must be there. For one learner's folder it must also be readable and hold at
// least one of the four; in a class, such a folder is a row that says what it holds.
void check_folders(const Options &options)
{
    const Words &words = *options.words;
    for (const std::string &folder : options.folders) {
        std::error_code error;
        std::filesystem::directory_iterator listing(std::filesystem::u8path(folder), error);
        bool missing =
            error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
        if (error && (missing || !options.as_class)) {
            fail(words, fill(words.no_folder, {printable(folder), reason(words, error.value())}),
                 false);
        }
        if (options.as_class || options.watch) { // a watch waits for the first file
            continue;
        }
        bool any = std::any_of(std::begin(programs), std::end(programs), [&](const Program &p) {
            return found_in(folder, p.name) != Found::nothing;
        });
        if (!any && !holds_near_name(folder)) { // else each is missing, and the file is named
            bool folders = std::any_of(
                std::filesystem::directory_iterator(std::filesystem::u8path(folder), error), {},
                [](const std::filesystem::directory_entry &entry) {
                    std::error_code ignored;
                    return entry.is_directory(ignored);
                });
            fail(words,
                 fill(folders ? words.none_but_folders : words.none_of_the_four,
                      {printable(folder)}),
                 false);
        }
    }
}

// The compiler's command: a file of that name as it is, even with blanks in it (C:\Program
// Files\...); else its words, as a shell splits them for make: at blanks, but not inside quotes,
// and a backslash keeps the next character as it is.
std::vector<std::string> compiler_command(const std::string &cxx)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::u8path(cxx), error)) {
        return {cxx};
    }
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    char quote = 0;
    for (std::size_t i = 0; i < cxx.size(); ++i) {
        char c = cxx[i];
        if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
            in_word = true;
        } else if (c == '\\' && quote != '\'' && i + 1 < cxx.size()) {
            word += cxx[++i];
            in_word = true;
        } else if (quote == 0 && (c == ' ' || c == '\t')) {
            if (in_word) {
                words.push_back(word);
            }
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) {
        words.push_back(word);
    }
    return words;
}

// The layers of the sandbox this system lacks, by name: Landlock's later parts go without
// saying where Landlock itself is missing, nor the namespaces' count of processes where the
// namespaces are.
std::string missing_names()
{
    std::vector<Layer> missing = missing_layers();
    auto lacks = [&](Layer layer) {
        return std::find(missing.begin(), missing.end(), layer) != missing.end();
    };
    std::string names;
    for (Layer layer : missing) {
        bool part = ((layer == Layer::landlock_network || layer == Layer::landlock_scope) &&
                     lacks(Layer::landlock)) ||
                    (layer == Layer::process_count && lacks(Layer::namespaces));
        if (!part) {
            names += (names.empty() ? "" : ", ") + std::string(layer_name(layer));
        }
    }
    return names;
}

// Once, before any run: the layers of the sandbox this system lacks, and what that leaves
// open; under --sandbox=strict, a refusal to run without them. Said on Linux and Windows only:
// elsewhere the checker has no sandbox of its own, which docs/sandbox.md says, and --version.
void say_sandbox(const Words &words)
{
    std::string layers = missing_names();
    if (layers.empty()) {
        return;
    }
    if (sandbox_mode() == SandboxMode::strict) {
        fail(words, fill(words.sandbox_strict, {layers}), false);
    }
#if defined(__linux__) || defined(_WIN32)
    std::string open;
    for (Guard guard : open_guards()) {
        bool other_user = guard == Guard::signals && runs_as_other_user();
        open +=
            (open.empty() ? "" : "; ") +
            std::string(other_user ? words.sandbox_signals_other_user : words.sandbox_open[guard]);
    }
    // Never a list of nothing: what the missing layers would guard, the others may hold.
    std::fputs(
        fill(open.empty() ? words.sandbox_held : words.sandbox_missing, {layers, open}).c_str(),
        stderr);
    std::fflush(stderr); // before the verdicts: Windows' C runtime buffers it on a pipe
#endif
}

bool write_file(const std::string &path, const std::string &text)
{
    std::ofstream file(std::filesystem::u8path(path), std::ios::binary);
    file << text;
    file.close();
    return !file.fail();
}

// Colour and accented letters, on a terminal only.
struct Terminal {
    bool terminal = output_is_terminal();
    bool colour = false;
    bool letters = false;
};

Terminal terminal_of_output()
{
    const char *no_color = std::getenv("NO_COLOR");
    Terminal out;
    out.colour = out.terminal && (no_color == nullptr || *no_color == '\0');
    out.letters = out.terminal && terminal_takes_utf8();
    return out;
}

// When the run was made: SOURCE_DATE_EPOCH's date, for a report that must be the same bytes
// each time, or now.
long long run_date()
{
    const char *fixed = std::getenv("SOURCE_DATE_EPOCH");
    char *end = nullptr;
    long long date = fixed != nullptr ? std::strtoll(fixed, &end, 10) : 0;
    if (fixed != nullptr && *fixed != '\0' && *end == '\0' && date >= 0) {
        return date;
    }
    return static_cast<long long>(std::time(nullptr));
}

Context context(const Options &options)
{
    Context context;
    context.version = FIRST_STEPS_VERSION;
    context.date = run_date();
    context.settings = options.settings;
    context.grading = options.grading;
    return context;
}

// The reports asked for, then the screen's, of which the table's rows are there already when
// they were `streamed`. Returns the status to exit with.
int report(const Options &options, const std::vector<FolderResult> &results, const Terminal &out,
           bool streamed)
{
    const Words &words = *options.words;
    const Grading &grading = options.grading;
    Context facts = context(options);
    for (auto [file, kind] : {std::pair<const std::string &, char>{options.junit, 'j'},
                              {options.csv, 'c'},
                              {options.html, 'h'}}) {
        if (file.empty()) {
            continue;
        }
        std::string text = kind == 'j'   ? junit(results, words)
                           : kind == 'c' ? csv(results, words, grading)
                                         : html(results, words, facts);
        if (!write_file(file, text)) {
            fail(words, fill(words.cannot_write, {printable(file), reason(words, errno)}), false);
        }
    }
    std::string notes; // of the gradebooks written, said after the screen
    std::string failed = write_gradebooks(options.gradebooks, results, words, facts, notes);
    if (!failed.empty()) {
        fail(words, failed, false);
    }
    Fit fit; // a class's table fits a terminal's width
    if (out.terminal) {
        terminal_size(fit.columns, fit.rows);
    }
    // VPL reads standard output: its lines take the screen's place.
    std::string text = options.gradebooks.vpl ? vpl(results.front(), words, facts.grading)
                       : streamed
                           ? after_table(results, words, options.brief, out.letters, fit) + notes
                           : screen(results, words, grading, options.as_class, options.brief,
                                    out.colour, out.letters, fit) +
                                 notes;
    if (!write_out(text)) {
        write_failed(words, errno);
    }
    bool every_counted_passes = true;
    for (const FolderResult &result : results) {
        for (const ProgramResult &program : result.programs) {
            every_counted_passes = every_counted_passes && (!counts(program) || passes(program));
        }
    }
    return every_counted_passes ? 0 : 1;
}

// A failure of the checker's in one folder's build is that folder's row, said here too, and the
// class goes on, with every report written; any other stops it. Whether there was one.
bool say_failures(const Words &words, const std::vector<FolderResult> &results)
{
    bool failed = false;
    for (const FolderResult &result : results) {
        if (checker_failed(result) && !result.fault.folders_own) {
            fail(words, fault_text(words, result.fault), false);
        }
        if (checker_failed(result)) {
            std::fputs(fault_text(words, result.fault).c_str(), stderr);
            failed = true;
        }
    }
    return failed;
}

} // namespace

int main(int argc, char **argv)
{
    if (serve_if_asked(argc, argv)) {
        return 0;
    }
    protect_checker(argc, argv);
    static Console console; // static, so that it is restored on exit() too
    catch_interruptions();
    Options options = parse(arguments(argc, argv));
    const Words &words = *options.words;
    removal_words = options.words; // one of the two tables, which outlive every run
    on_removal_failure(say_removal_failure);
    if (!output_is_open()) { // else the report would go nowhere, and the run look fine
        write_failed(words, EBADF);
    }
    static Intake intake; // static, so that the files it took out of zips go on exit() too
    if (!options.watch) {
        take_class_in(options, intake);
    }
    check_folders(options);
    keep_class_from_runs(options.folders);
    say_sandbox(words);
    options.settings.compiler = compiler_command(default_compiler());
    if (options.settings.compiler.empty()) { // CXX set to blanks, or to quotes alone
        options.settings.compiler = {"c++"};
    }
    Terminal out = terminal_of_output();
    if (options.watch) {
        return watch(options.folders.front(), options.settings, words, out.terminal, out.colour,
                     out.letters);
    }
    // A class's table grows on a terminal as it is judged; elsewhere it comes whole.
    std::unique_ptr<ProgressTable> progress;
    if (out.terminal && options.as_class && !options.gradebooks.vpl && progress_drawable()) {
        progress = std::make_unique<ProgressTable>(rows_named(intake, options.settings), words,
                                                   options.grading, out.colour);
        progress->start();
    }
    std::vector<FolderResult> results =
        judge_class(options.folders, options.settings, options.jobs, progress.get());
    if (progress) {
        progress->finish();
    }
    // Every run has ended, with all it started, and every temporary folder is gone.
    if (interruption() != 0) {
        std::fputs(words.interrupted, stderr);
        return interruption_status();
    }
    bool failed = say_failures(words, results);
    if (removal_failed()) {
        return 2; // each folder left is named already
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        name_result(intake.hand_ins[i], results[i]);
    }
    mark_identical(results, intake.hand_ins);
    int status = report(options, results, out, progress != nullptr);
    return failed ? 2 : status;
}
