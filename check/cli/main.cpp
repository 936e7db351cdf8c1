// first-steps-check: judges a learner's versions of the four programs, folder by folder.
#include "cli/watch.h"
#include "judge/folder.h"
#include "report/csv.h"
#include "report/html.h"
#include "report/junit.h"
#include "report/report.h"
#include "report/screen.h"
#include "system/platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace check;

namespace {

struct Options {
    const Words *words = &words_for_locale();
    Settings settings;
    bool brief = false;
    bool as_class = false; // a table with a row per folder, even for one
    bool watch = false;
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
    std::string junit;
    std::string csv;
    std::string html;
    std::vector<std::string> folders;
};

// The words a folder left behind is named in: set once, before any folder is made.
const Words *removal_words = &english;

void say_removal_failure(const std::string &path, int error)
{
    const Words &words = *removal_words;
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

// "all", or programs' names parted by commas.
bool required(std::string_view list, std::vector<std::string> &names)
{
    names.clear();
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

Options parse(const std::vector<std::string> &argv)
{
    Options options;
    int argc = static_cast<int>(argv.size());
    for (int i = 1; i < argc; ++i) { // the language first, so that every message is in it
        std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        std::string_view lang = arg == "--lang" && i + 1 < argc ? std::string_view(argv[i + 1])
                                : arg.rfind("--lang=", 0) == 0  ? arg.substr(7)
                                                                : "";
        if (lang == "pt" || lang == "en") {
            options.words = lang == "pt" ? &portuguese : &english;
        }
    }
    const Words &words = *options.words;
    bool only_folders = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value_of = [&](std::string_view option) -> std::string_view {
            if (arg.size() > option.size() && arg[option.size()] == '=') {
                return arg.substr(option.size() + 1);
            }
            if (i + 1 >= argc) {
                fail(words, fill(words.needs_value, {option}), true);
            }
            return argv[++i];
        };
        auto is = [&](std::string_view option) {
            return arg == option || (arg.size() > option.size() && arg.rfind(option, 0) == 0 &&
                                     arg[option.size()] == '=');
        };
        double number = 0;
        if (only_folders || arg == "-" || arg.empty() || arg[0] != '-') {
            options.folders.emplace_back(arg);
        } else if (arg == "--") {
            only_folders = true;
        } else if (arg == "--help" || arg == "--version") {
            std::string text = arg == "--help" ? std::string(words.usage) + "\n" + words.help
                                               : "first-steps-check " FIRST_STEPS_VERSION "\n";
            if (!write_out(text)) {
                write_failed(words, errno);
            }
            std::exit(0);
        } else if (arg == "--strict") {
            options.settings.strict = true;
        } else if (arg == "--brief") {
            options.brief = true;
        } else if (is("--lang")) {
            std::string_view lang = value_of("--lang");
            if (lang != "pt" && lang != "en") {
                fail(words, fill(words.bad_value, {lang}), true);
            }
        } else if (is("--time-limit")) {
            if (!positive(value_of("--time-limit"), options.settings.seconds, 3600)) {
                fail(words, fill(words.bad_value, {arg}), true);
            }
        } else if (is("--memory-limit")) {
            std::string_view mib = value_of("--memory-limit");
            if (mib != "0" && (!positive(mib, number, 1 << 20) || number != std::floor(number))) {
                fail(words, fill(words.bad_value, {arg}), true);
            }
            // 0 is none, for programs built with the sanitizers, which reserve terabytes.
            options.settings.memory_bytes =
                mib == "0" ? 0 : static_cast<std::uint64_t>(number) << 20;
        } else if (arg == "--class") {
            options.as_class = true;
        } else if (arg == "--watch") {
            options.watch = true;
        } else if (is("--require")) {
            if (!required(value_of("--require"), options.settings.required)) {
                fail(words, fill(words.bad_value, {arg}), true);
            }
        } else if (is("--junit")) {
            options.junit = value_of("--junit");
        } else if (is("--csv")) {
            options.csv = value_of("--csv");
        } else if (is("--html")) {
            options.html = value_of("--html");
        } else if (is("--jobs") || arg.rfind("-j", 0) == 0) {
            std::string_view jobs = arg.size() > 2 && arg[1] == 'j'
                                        ? arg.substr(2)
                                        : value_of(arg[1] == 'j' ? "-j" : "--jobs");
            if (!positive(jobs, number, 1024) || number != static_cast<unsigned>(number)) {
                fail(words, fill(words.bad_value, {jobs}), true);
            }
            options.jobs = static_cast<unsigned>(number);
        } else {
            fail(words, fill(words.unknown_option, {arg}), true);
        }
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
    return options;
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
            return find(folder, p.name) != Found::nothing;
        });
        if (!any) {
            fail(words, fill(words.none_of_the_four, {printable(folder)}), false);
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

bool write_file(const std::string &path, const std::string &text)
{
    std::ofstream file(std::filesystem::u8path(path), std::ios::binary);
    file << text;
    file.close();
    return !file.fail();
}

} // namespace

int main(int argc, char **argv)
{
    static Console console; // static, so that it is restored on exit() too
    catch_interruptions();
    Options options = parse(arguments(argc, argv));
    const Words &words = *options.words;
    removal_words = &words;
    on_removal_failure(say_removal_failure);
    if (!output_is_open()) { // else the report would go nowhere, and the run look fine
        write_failed(words, EBADF);
    }
    check_folders(options);
    options.settings.compiler = compiler_command(default_compiler());
    if (options.settings.compiler.empty()) { // CXX set to blanks, or to quotes alone
        options.settings.compiler = {"c++"};
    }

    // Colour and accented letters, on a terminal only.
    const char *no_color = std::getenv("NO_COLOR");
    bool terminal = output_is_terminal();
    bool colour = terminal && (no_color == nullptr || *no_color == '\0');
    bool letters = terminal && terminal_takes_utf8();
    if (options.watch) {
        return watch(options.folders.front(), options.settings, words, terminal, colour, letters);
    }

    std::vector<FolderResult> results(options.folders.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < results.size(); i = next++) {
            results[i] = judge_folder(options.folders[i], options.settings);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned n = 1; n < std::min<std::size_t>(options.jobs, results.size()); ++n) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread &worker : workers) {
        worker.join();
    }

    // Every run has ended, with all it started, and every temporary folder is gone.
    if (interruption() != 0) {
        std::fputs(words.interrupted, stderr);
        return interruption_status();
    }
    for (const FolderResult &result : results) {
        if (checker_failed(result)) {
            fail(words, fault_text(words, result.fault), false);
        }
    }
    if (removal_failed()) {
        return 2; // each folder left is named already
    }
    using Writer = std::string (*)(const std::vector<FolderResult> &, const Words &);
    for (auto [file, writer] : {std::pair<const std::string &, Writer>{options.junit, junit},
                                {options.csv, csv},
                                {options.html, html}}) {
        if (!file.empty() && !write_file(file, writer(results, words))) {
            fail(words, fill(words.cannot_write, {printable(file), reason(words, errno)}), false);
        }
    }
    if (!write_out(screen(results, words, options.as_class, options.brief, colour, letters))) {
        write_failed(words, errno);
    }

    bool all_pass = true;
    for (const FolderResult &result : results) {
        for (const ProgramResult &program : result.programs) {
            all_pass = all_pass && (!counts(program) || passes(program));
        }
    }
    return all_pass ? 0 : 1;
}
