// A crash's place and kind, read from the sanitizers' report.
#include "judge/crash.h"

#include <filesystem>
#include <utility>

namespace check {
namespace {

bool holds(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The number after "source:" at `at`, or 0.
std::size_t number_at(std::string_view line, std::size_t at)
{
    std::size_t number = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && number < 1000000; ++at) {
        number = number * 10 + static_cast<std::size_t>(line[at] - '0');
    }
    return number;
}

// The line of the source that a line of the report names: "logic.cpp:6:8: runtime error" or a
// frame's "/path/logic.cpp:6".
std::size_t named_line(std::string_view line, std::string_view source)
{
    std::string named = std::string(source) + ":";
    for (std::size_t at = line.find(named); at != std::string_view::npos;
         at = line.find(named, at + 1)) {
        bool whole = at == 0 || line[at - 1] == '/' || line[at - 1] == ' ';
        std::size_t number = whole ? number_at(line, at + named.size()) : 0;
        if (number > 0) {
            return number;
        }
    }
    return 0;
}

Crash kind_of(std::string_view said)
{
    const std::pair<const char *, Crash> kinds[] = {
        {"store to null pointer", Crash::null_write},
        {"load of null pointer", Crash::null_read},
        {"member access within null pointer", Crash::null_read},
        {"reference binding to null pointer", Crash::null_read},
        {"division by zero", Crash::division_by_zero},
        {"out of bounds for type", Crash::past_array_end},
        {"buffer-overflow", Crash::past_array_end},
        {"buffer-underflow", Crash::past_array_end},
        {"signed integer overflow", Crash::overflow},
        {"stack-overflow", Crash::stack_overflow},
    };
    for (const auto &[text, kind] : kinds) {
        if (holds(said, text)) {
            return kind;
        }
    }
    if (holds(said, "SEGV") && holds(said, "zero page")) {
        return holds(said, "WRITE memory access") ? Crash::null_write : Crash::null_read;
    }
    return holds(said, "SEGV") ? Crash::bad_access : Crash::none;
}

} // namespace

std::vector<std::string> crash_check_flags(const std::string &compiler)
{
#ifdef __linux__ // where the sandbox's meter bounds what the checks' runs hold
    std::string name = std::filesystem::u8path(compiler).stem().u8string();
    if (name == "cl" || name == "clang-cl") {
        return {};
    }
    return {"-g", "-fsanitize=address,undefined", "-fno-sanitize-recover=all",
            "-fno-omit-frame-pointer"};
#else
    (void)compiler;
    return {};
#endif
}

std::vector<std::string> crash_check_variables()
{
    return {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:quarantine_size_mb=16",
            "UBSAN_OPTIONS=print_stacktrace=0"};
}

CrashPlace crash_place(std::string_view said, std::string_view source)
{
    CrashPlace place;
    // The first line of the report that names a line of the source: the error itself for the
    // undefined-behaviour checks, the innermost frame of the learner's for the address checks.
    for (std::size_t at = 0; at < said.size() && place.line == 0;) {
        std::size_t end = said.find('\n', at);
        std::string_view line = said.substr(at, end == std::string_view::npos ? end : end - at);
        place.line = named_line(line, source);
        at = end == std::string_view::npos ? said.size() : end + 1;
    }
    place.what = place.line == 0 ? Crash::none : kind_of(said);
    return place;
}

} // namespace check
