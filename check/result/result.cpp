// What a program's or a folder's result adds up to: whether it counts, passes, holds anything.
#include "result/result.h"

#include <algorithm>

namespace check {

bool counts(const ProgramResult &result)
{
    return (result.found != Found::nothing || result.required) &&
           result.fault.trouble == Trouble::none;
}

bool passes(const ProgramResult &result)
{
    return result.found != Found::nothing && result.verdict == Verdict::accepted &&
           result.fault.trouble == Trouble::none;
}

bool holds_none(const FolderResult &result)
{
    return std::none_of(result.programs.begin(), result.programs.end(),
                        [](const ProgramResult &p) { return p.found != Found::nothing; });
}

bool built_only(const FolderResult &result)
{
    return !holds_none(result) &&
           std::none_of(result.programs.begin(), result.programs.end(),
                        [](const ProgramResult &p) { return p.found == Found::source; });
}

int accepted(const FolderResult &result)
{
    return static_cast<int>(std::count_if(result.programs.begin(), result.programs.end(), passes));
}

int out_of(const FolderResult &result)
{
    return static_cast<int>(std::count_if(result.programs.begin(), result.programs.end(), counts));
}

bool all_accepted(const FolderResult &result)
{
    return out_of(result) > 0 && accepted(result) == out_of(result) && !checker_failed(result);
}

bool checker_failed(const FolderResult &result)
{
    return result.fault.trouble != Trouble::none;
}

const std::string &shown_name(const FolderResult &result)
{
    return result.display_name.empty() ? result.folder : result.display_name;
}

bool noticed(const ProgramResult &program, Notice notice)
{
    switch (notice) {
    case Notice::left_processes:
        return program.left_processes;
    case Notice::refused_write:
        return program.refused_write;
    case Notice::stopped_by_sandbox:
        return program.stopped_for_memory || program.stopped_for_cpu;
    case Notice::fixed_results: // a verdict that it made a failure says it itself
        return program.fixed_results && program.verdict == Verdict::accepted;
    case Notice::count_:
        break;
    }
    return false;
}

bool noticed(const FolderResult &result, Notice notice)
{
    return std::any_of(result.programs.begin(), result.programs.end(),
                       [&](const ProgramResult &p) { return noticed(p, notice); });
}

} // namespace check
