// Where a crashed program crashed, from what the compiler's address and undefined-behaviour
// checks (AddressSanitizer, UndefinedBehaviorSanitizer) said of it, built again with them.
#pragma once

#include "result/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// The compiler's options for those checks, where the platform has them and the sandbox can bound
// a run of them (Linux) and the compiler takes them (GCC, clang); empty elsewhere.
std::vector<std::string> crash_check_flags(const std::string &compiler);

// What the checks hold resident beside the program's own memory, at most: their quarantine of
// freed memory, which crash_check_variables bounds, and their shadow of it.
constexpr std::uint64_t crash_check_memory = std::uint64_t{128} << 20;

// The variables of its run: its report on standard error, and no leak check, which a
// sandboxed run cannot make.
std::vector<std::string> crash_check_variables();

// The line of `source` where it crashed, and what happened; 0 and Crash::none when the checks
// named no line of it.
struct CrashPlace {
    std::size_t line = 0;
    Crash what = Crash::none;
};

CrashPlace crash_place(std::string_view said, std::string_view source);

} // namespace check
