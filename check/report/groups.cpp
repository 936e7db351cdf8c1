// The class's mistakes grouped: each program's findings, from its facts, and the folders alike.
#include "report/groups.h"

#include "judge/lesson.h"
#include "report/explain.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace check {
namespace {

// What identifies a group: all it holds but its folders.
auto key(const Group &group)
{
    const LayoutSlip &slip = group.slip;
    return std::tie(group.program, group.finding, group.verdict, slip.slip, slip.line, slip.before,
                    slip.after, slip.bytes, group.hint, group.line, group.extra,
                    group.compiler_error, group.near_kind, group.near_name, group.near_target,
                    group.tutor);
}

Group found(std::size_t program, Finding finding, Verdict verdict)
{
    Group group;
    group.program = program;
    group.finding = finding;
    group.verdict = verdict;
    return group;
}

// What the text that decided the verdict shows: each slip, and what differs in content.
void text_findings(std::size_t index, const ProgramResult &program, std::vector<Group> &found_in)
{
    const Difference &difference = program.worst.judgement.difference;
    for (const LayoutSlip &slip : difference.slips) {
        Group group = found(index, Finding::slip, program.verdict);
        group.slip = slip;
        found_in.push_back(group);
    }
    if (difference.kind == Kind::content) {
        bool named = difference.hint != Hint::none;
        Group group =
            found(index, named ? Finding::content : Finding::other_content, program.verdict);
        group.hint = difference.hint;
        group.line = difference.line;
        group.extra = named ? difference.extra : "";
        found_in.push_back(group);
    }
}

// The tutor's first sentence under a time limit, as the details give it.
const char *Words::*tutor_of(const ProgramResult &program)
{
    if (program.verdict != Verdict::time_limit) {
        return nullptr;
    }
    const CaseRun &how = program.worst;
    return how.run.end == End::cpu_limit ? &Words::cpu_looping
           : how.input == Input::null    ? &Words::looping
                                         : &Words::waiting_or_looping;
}

// What was found of one program that is not accepted, or not there as it should be.
std::vector<Group> findings(std::size_t index, const ProgramResult &program)
{
    std::vector<Group> found_in;
    if (!program.near_name.empty()) {
        Group group = found(index, Finding::near_name, program.verdict);
        group.near_kind = program.near_kind;
        group.near_name = program.near_name;
        group.near_target = program.near_target;
        return {group};
    }
    if (program.fixed_results) {
        found_in.push_back(found(index, Finding::fixed_results, program.verdict));
        if (program.worst.judgement.verdict != program.verdict) {
            return found_in; // --strict made it a wrong answer, for that alone
        }
    }
    if (!counts(program) || passes(program)) {
        return found_in;
    }
    bool compiled_text = program.verdict == Verdict::compilation_error &&
                         program.refused_link.empty() && program.refused_size == 0 &&
                         program.compiler_bound == 0 && program.compiler_seconds == 0;
    std::optional<CompilerError> error =
        compiled_text ? compiler_error(program.compiler_text) : std::nullopt;
    if (error) {
        Group group = found(index, Finding::compiler_error, program.verdict);
        group.compiler_error = *error;
        return {group};
    }
    if (program.verdict == Verdict::time_limit && program.waits_for_key) {
        return {found(index, Finding::waits_for_key, program.verdict)};
    }
    if (program.verdict == Verdict::presentation_error ||
        program.verdict == Verdict::wrong_answer) {
        text_findings(index, program, found_in);
    }
    if (found_in.empty() ||
        (found_in.size() == 1 && found_in[0].finding == Finding::fixed_results)) {
        Group group = found(index, Finding::verdict, program.verdict);
        group.tutor = tutor_of(program);
        found_in.push_back(group);
    }
    return found_in;
}

// Adds the folder to the group alike in `groups`, or the group with it alone.
void add(std::vector<Group> &groups, Group group, std::size_t folder)
{
    auto same = std::find_if(groups.begin(), groups.end(),
                             [&](const Group &other) { return key(other) == key(group); });
    if (same == groups.end()) {
        group.folders = {folder};
        groups.push_back(std::move(group));
    } else if (same->folders.back() != folder) { // a slip said twice in a text counts once
        same->folders.push_back(folder);
    }
}

} // namespace

std::vector<Group> groups_of(const std::vector<FolderResult> &results)
{
    std::vector<Group> all;
    std::vector<Group> missing;
    for (std::size_t p = 0; p < std::size(programs); ++p) {
        std::vector<Group> groups;
        for (std::size_t f = 0; f < results.size(); ++f) {
            const FolderResult &result = results[f];
            if (holds_none(result) || p >= result.programs.size()) {
                continue; // said once, for the folder
            }
            for (Group &group : findings(p, result.programs[p])) {
                add(groups, std::move(group), f);
            }
        }
        std::stable_sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
            return a.folders.size() > b.folders.size();
        });
        for (Group &group : groups) {
            bool only_missing =
                group.finding == Finding::verdict && group.verdict == Verdict::missing;
            (only_missing ? missing : all).push_back(std::move(group));
        }
    }
    std::vector<Group> whole;
    for (std::size_t f = 0; f < results.size(); ++f) {
        if (holds_none(results[f])) {
            add(whole, found(no_program, Finding::nothing_to_judge, Verdict::missing), f);
        }
        if (results[f].identical_set != 0) {
            Group group = found(no_program, Finding::identical, Verdict::accepted);
            group.line = results[f].identical_set; // which of the sets
            add(whole, std::move(group), f);
        }
    }
    all.insert(all.end(), whole.begin(), whole.end());
    all.insert(all.end(), missing.begin(), missing.end());
    return all;
}

} // namespace check
