// first-steps-check: judges a learner's versions of the four programs, folder by folder.
#include "folder.h"
#include "junit.h"
#include "run.h"
#include "screen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    unsigned jobs = std::max(1U, std::thread::hardware_concurrency());
    std::string junit;
    std::vector<std::string> folders;
};

[[noreturn]] void fail(const Words &words, const std::string &message, bool usage)
{
    std::fputs(message.c_str(), stderr);
    if (usage) {
        std::fputs(words.usage, stderr);
    }
    std::exit(2);
}

bool positive(std::string_view text, double &value, double most)
{
    char *end = nullptr;
    std::string copy(text);
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return !copy.empty() && *end == '\0' && errno == 0 && value > 0 && value <= most;
}

Options parse(const std::vector<std::string> &argv)
{
    Options options;
    int argc = static_cast<int>(argv.size());
    for (int i = 1; i < argc; ++i) { // the language first, so that every message is in it
        std::string_view arg = argv[i];
        if (arg == "--lang=pt" || arg == "--lang=en") {
            options.words = arg == "--lang=pt" ? &portuguese : &english;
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
        } else if (arg == "--help") {
            std::printf("%s\n%s", words.usage, words.help);
            std::exit(std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 2);
        } else if (arg == "--version") {
            std::puts("first-steps-check " FIRST_STEPS_VERSION);
            std::exit(std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 2);
        } else if (arg == "--strict") {
            options.settings.strict = true;
        } else if (arg == "--brief") {
            options.brief = true;
        } else if (is("--lang")) {
            std::string_view lang = value_of("--lang");
            if (lang != "pt" && lang != "en") {
                fail(words, fill(words.bad_value, {arg}), true);
            }
        } else if (is("--time-limit")) {
            if (!positive(value_of("--time-limit"), options.settings.seconds, 3600)) {
                fail(words, fill(words.bad_value, {arg}), true);
            }
        } else if (is("--junit")) {
            options.junit = value_of("--junit");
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
    return options;
}

// Every folder must be there, readable, and hold at least one of the four.
void check_folders(const Options &options)
{
    const Words &words = *options.words;
    for (const std::string &folder : options.folders) {
        std::error_code error;
        std::filesystem::directory_iterator listing(std::filesystem::u8path(folder), error);
        if (error) {
            fail(words, fill(words.no_folder, {folder, reason(words, error.value())}), false);
        }
        bool any = std::any_of(std::begin(programs), std::end(programs), [&](const Program &p) {
            return find(folder, p.name) != Found::nothing;
        });
        if (!any) {
            fail(words, fill(words.none_of_the_four, {folder}), false);
        }
    }
}

// A command line split at its blanks, as a shell would split one without quotes.
std::vector<std::string> split(std::string_view rest)
{
    std::vector<std::string> words;
    while (!rest.empty()) {
        std::size_t start = std::min(rest.find_first_not_of(" \t"), rest.size());
        std::size_t end = std::min(rest.find_first_of(" \t", start), rest.size());
        if (end > start) {
            words.emplace_back(rest.substr(start, end - start));
        }
        rest.remove_prefix(end);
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
    Options options = parse(arguments(argc, argv));
    const Words &words = *options.words;
    check_folders(options);
    options.settings.compiler = split(default_compiler());
    if (options.settings.compiler.empty()) { // CXX set to blanks
        options.settings.compiler = {"c++"};
    }

    std::vector<FolderResult> results(options.folders.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < results.size(); i = next++) {
            results[i] = judge_folder(options.folders[i], options.settings, words);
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

    for (const FolderResult &result : results) {
        if (result.compiler_error != 0) {
            fail(words,
                 fill(words.no_compiler,
                      {options.settings.compiler.front(), reason(words, result.compiler_error)}),
                 false);
        }
    }
    if (!options.junit.empty() && !write_file(options.junit, junit(results, words))) {
        fail(words, fill(words.cannot_write, {options.junit, reason(words, errno)}), false);
    }
    const char *no_color = std::getenv("NO_COLOR");
    bool colour = output_is_terminal() && (no_color == nullptr || *no_color == '\0');
    std::string text = screen(results, words, options.brief, colour);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::perror("first-steps-check: write error");
        return 2;
    }

    bool all_accepted = true;
    for (const FolderResult &result : results) {
        for (const Outcome &outcome : result.outcomes) {
            all_accepted = all_accepted && (outcome.found == Found::nothing ||
                                            outcome.verdict == Verdict::accepted);
        }
    }
    return all_accepted ? 0 : 1;
}
