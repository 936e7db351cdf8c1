#include "report/json.h"

#include "judge/lesson.h"
#include "report/explain.h"
#include "report/explain_again.h"
#include "report/groups.h"
#include "report/json_text.h"
#include "report/report.h"

#include <algorithm>
#include <iterator>

namespace check {
namespace {

// Whether a list names each value of an enum that ends in `count_`, no more and no fewer.
template <typename Enum, std::size_t size>
constexpr bool names_every(const char *const (&/*names*/)[size])
{
    return size == static_cast<std::size_t>(Enum::count_);
}

// The enumerations' names, for a reader, who never sees them change. Those with a count do not
// compile with a name too few or too many.
constexpr const char *founds[] = {"none", "built", "source"};
constexpr const char *inputs[] = {"null", "idle_pipe", "terminal"};
static_assert(names_every<Input>(inputs));
constexpr const char *outputs[] = {"pipe", "full", "closed", "broken_pipe"};
constexpr const char *ends[] = {"exited",      "signalled",   "crashed",
                                "timed_out",   "cpu_limit",   "output_limit",
                                "not_started", "interrupted", "fault"};
constexpr const char *kinds[] = {"same", "layout", "content"};
constexpr const char *slips[] = {"missing_blank_at_end",  "extra_blank_at_end",
                                 "missing_blank_between", "extra_blank_between",
                                 "tab_for_blank",         "missing_line_end",
                                 "extra_line_end",        "missing_final_line_end",
                                 "extra_final_line_end",  "cr_lf",
                                 "extra_at_start",        "bytes_after_end",
                                 "other_blanks"};
static_assert(names_every<Slip>(slips));
constexpr const char *hints[] = {"none",          "missing_line",      "extra_line",
                                 "stops_early",   "one_byte_too_many", "accent",
                                 "latin1_accent", "no_break_space",    "slash_n",
                                 "backslash_n",   "goes_on",           "extra_after_word"};
static_assert(names_every<Hint>(hints));
constexpr const char *near_kinds[] = {"other_case", "other_ending", "translated", "copied",
                                      "unnamed"};
static_assert(names_every<NearKind>(near_kinds));

constexpr const char *findings[] = {
    "slip",      "content",       "other_content", "compiler_error",   "waits_for_key",
    "near_name", "fixed_results", "verdict",       "nothing_to_judge", "identical"};
static_assert(names_every<Finding>(findings));
constexpr const char *compiler_errors[] = {
    "missing_semicolon", "no_cstdio",           "void_main",
    "unknown_name",      "open_text",           "open_brace",
    "no_iomanip",        "no_iostream",         "conio",
    "from_header",       "decimal_comma",       "text_for_char",
    "less_or_equal",     "const_without_value", "array_too_small",
    "main_without_type", "format_mismatch",     "uninitialised",
    "no_main",           "curly_quotes",        "no_stdio",
    "single_quoted"};
static_assert(names_every<CompilerError>(compiler_errors));
constexpr const char *crashes[] = {"none",           "null_write", "null_read", "division_by_zero",
                                   "past_array_end", "bad_access", "overflow",  "stack_overflow"};
static_assert(names_every<Crash>(crashes));

template <typename Enum, std::size_t size>
std::string name(const char *const (&names)[size], Enum value)
{
    auto index = static_cast<std::size_t>(value);
    return json_string(index < size ? names[index] : "unknown");
}

std::string count(std::size_t value)
{
    return json_number(static_cast<long long>(value));
}

std::string slip(const LayoutSlip &slip)
{
    return json_object({{"slip", name(slips, slip.slip)},
                        {"line", count(slip.line)},
                        {"before", json_string(slip.before)},
                        {"after", json_string(slip.after)},
                        {"bytes", json_string(slip.bytes)}});
}

std::string difference(const Difference &difference)
{
    std::vector<std::string> said;
    std::transform(difference.slips.begin(), difference.slips.end(), std::back_inserter(said),
                   slip);
    return json_object({{"kind", name(kinds, difference.kind)},
                        {"line", count(difference.line)},
                        {"column", count(difference.column)},
                        {"expected_start", count(difference.expected_start)},
                        {"found_start", count(difference.found_start)},
                        {"hint", name(hints, difference.hint)},
                        {"extra", json_string(difference.extra)},
                        {"slips", json_array(said)}});
}

std::string run(const Run &run)
{
    return json_object({{"end", name(ends, run.end)},
                        {"code", json_number(static_cast<long long>(run.code))},
                        {"out", json_string(run.out)},
                        {"err", json_string(run.err)},
                        {"peak_memory", json_number(static_cast<long long>(run.peak_memory))},
                        {"memory_limit", json_number(static_cast<long long>(run.memory_limit))},
                        {"cpu_seconds", json_number(run.cpu_seconds)}});
}

// The case that decided the verdict, as it was started, expected, judged and run.
std::string judged_case(const Words &words, const CaseRun &how)
{
    return json_object(
        {{"args", json_strings(how.args)},
         {"input", name(inputs, how.input)},
         {"output", name(outputs, how.output)},
         {"time_limit", json_number(how.seconds)},
         {"expected", json_string(how.expected)},
         {"verdict", json_string(code(how.judgement.verdict))},
         {"unreported_loss", json_bool(how.judgement.unreported_loss)},
         {"difference", difference(how.judgement.difference)},
         {"content", json_string(content_sentence(words, how.judgement.difference))},
         {"slips_said", json_strings(slip_sentences(words, how.judgement.difference))},
         {"hints", json_strings(lesson_hints(words, how))},
         {"run", run(how.run)}});
}

bool ran(const ProgramResult &program)
{
    return program.found != Found::nothing && program.refused_link.empty() &&
           program.verdict != Verdict::compilation_error;
}

std::string verdict(const ProgramResult &program)
{
    if (!counts(program)) {
        return "null";
    }
    return json_string(code(program.found == Found::nothing ? Verdict::missing : program.verdict));
}

std::string compiler(const ProgramResult &program)
{
    if (program.found != Found::source) {
        return "null";
    }
    return json_object(
        {{"command", json_strings(program.compiler_command)},
         {"said", json_string(program.compiler_text)},
         {"warnings", json_string(program.compiler_warnings)},
         {"memory_bound", json_number(static_cast<long long>(program.compiler_bound))},
         {"time_bound", json_number(static_cast<long long>(program.compiler_seconds))}});
}

std::string near(const ProgramResult &program)
{
    if (program.near_name.empty()) {
        return "null";
    }
    return json_object({{"file", json_string(program.near_name)},
                        {"should_be", json_string(program.near_target)},
                        {"why", name(near_kinds, program.near_kind)}});
}

std::string other_near(const ProgramResult &program)
{
    std::vector<std::string> files(program.other_near.size());
    std::transform(program.other_near.begin(), program.other_near.end(), files.begin(),
                   [](const NearFile &file) {
                       return json_object({{"file", json_string(file.name)},
                                           {"should_be", json_string(file.target)},
                                           {"why", name(near_kinds, file.kind)}});
                   });
    return json_array(files);
}

std::string program(const Words &words, const ProgramResult &program, const Grading &grading)
{
    // A report is a UTF-8 file: accented letters as themselves, the legend after each text.
    const Style in_files{true, true, nullptr};
    return json_object(
        {{"program", json_string(program.program)},
         {"found", name(founds, program.found)},
         {"required", json_bool(program.required)},
         {"counts", json_bool(counts(program))},
         {"passes", json_bool(passes(program))},
         {"verdict", verdict(program)},
         {"summary", json_string(summary(words, program))},
         {"details", json_string(details(words, program, in_files))},
         {"points", json_number(earned(program, grading))},
         {"max_points", json_number(counts(program) ? points_of(grading, program.program) : 0.0)},
         {"seconds", json_number(program.seconds)},
         {"same", json_number(static_cast<long long>(program.same))},
         {"starts", json_number(static_cast<long long>(program.starts))},
         {"changing", json_bool(program.changing)},
         {"waits_for_key", json_bool(program.waits_for_key)},
         {"reads_input", json_bool(program.reads_input)},
         {"unreported_loss", json_bool(program.unreported_loss)},
         {"left_processes", json_bool(program.left_processes)},
         {"refused_write", json_bool(program.refused_write)},
         {"stopped_by_sandbox", json_bool(noticed(program, Notice::stopped_by_sandbox))},
         {"fixed_results", json_bool(program.fixed_results)},
         {"crash_line", count(program.crash_line)},
         {"crash", name(crashes, program.crash)},
         {"near_name", near(program)},
         {"other_near_names", other_near(program)},
         {"refused_link",
          program.refused_link.empty() ? "null" : json_string(program.refused_link)},
         {"compiler", compiler(program)},
         {"case", ran(program) ? judged_case(words, program.worst) : "null"}});
}

std::string folder(const Words &words, const FolderResult &result, const Grading &grading)
{
    std::vector<std::string> judged(result.programs.size());
    std::transform(result.programs.begin(), result.programs.end(), judged.begin(),
                   [&](const ProgramResult &each) { return program(words, each, grading); });
    Grade grade = grade_of(result, grading);
    auto text_or_null = [](const std::string &text) {
        return text.empty() ? std::string("null") : json_string(text);
    };
    return json_object(
        {{"folder", json_string(result.folder)},
         {"name", json_string(shown_name(result))},
         {"participant_id", text_or_null(result.participant_id)},
         {"accepted", json_number(static_cast<long long>(accepted(result)))},
         {"out_of", json_number(static_cast<long long>(out_of(result)))},
         {"all_accepted", json_bool(all_accepted(result))},
         {"grade", json_object({{"points", json_number(grade.points)},
                                {"max_points", json_number(grade.max_points)},
                                {"scaled", json_number(grade.scaled)}})},
         {"remark", text_or_null(remark(words, result))},
         {"identical_to", text_or_null(result.identical_to)},
         {"files", json_strings(result.files)},
         {"more_files", json_bool(result.more_files)},
         {"listing_error", json_number(static_cast<long long>(result.listing_error))},
         {"programs", json_array(judged)}});
}

std::string settings(const Context &context)
{
    const Settings &settings = context.settings;
    std::vector<Member> points(std::size(programs));
    std::vector<Member> credit;
    std::transform(std::begin(programs), std::end(programs), points.begin(),
                   [&](const Program &each) {
                       return Member(each.name, json_number(points_of(context.grading, each.name)));
                   });
    for (int v = 0; v <= static_cast<int>(Verdict::missing); ++v) {
        double share = share_of(context.grading, static_cast<Verdict>(v));
        if (share > 0) {
            credit.emplace_back(code(static_cast<Verdict>(v)), json_number(share));
        }
    }
    return json_object(
        {{"time_limit", json_number(settings.seconds)},
         {"memory_limit", json_number(static_cast<long long>(settings.memory_bytes))},
         {"strict", json_bool(settings.strict)},
         {"required", json_strings(settings.required)},
         {"points", json_object(points)},
         {"scale", context.grading.scale > 0 ? json_number(context.grading.scale) : "null"},
         {"credit", json_object(credit)}});
}

// A group of what to explain again: what was found, in which folders (by their place in
// "folders"), and what the screen says of it.
std::string group(const Words &words, const std::vector<FolderResult> &results, const Group &group)
{
    bool whole = group.program == no_program;
    std::vector<std::string> at(group.folders.size());
    std::transform(group.folders.begin(), group.folders.end(), at.begin(), count);
    std::vector<std::string> names;
    std::transform(group.folders.begin(), group.folders.end(), std::back_inserter(names),
                   [&](std::size_t folder) { return shown_name(results[folder]); });
    std::string listed = names_listed(words, shown_names(results, group));
    bool named = group.finding == Finding::content || group.finding == Finding::other_content;
    return json_object(
        {{"program", whole ? "null" : json_string(programs[group.program].name)},
         {"finding", name(findings, group.finding)},
         {"verdict", whole ? "null" : json_string(code(group.verdict))},
         {"slip", group.finding == Finding::slip ? slip(group.slip) : "null"},
         {"hint", group.finding == Finding::content ? name(hints, group.hint) : "null"},
         {"line", named ? count(group.line) : "null"},
         {"compiler_error", group.finding == Finding::compiler_error
                                ? name(compiler_errors, group.compiler_error)
                                : "null"},
         {"near_name", group.finding == Finding::near_name
                           ? json_object({{"file", json_string(group.near_name)},
                                          {"should_be", json_string(group.near_target)},
                                          {"why", name(near_kinds, group.near_kind)}})
                           : "null"},
         {"count", count(group.folders.size())},
         {"folders", json_array(at)},
         {"names", json_strings(names)},
         {"title", json_string(group_title(words, group, listed))},
         {"said", json_string(group_sentence(words, group, listed))}});
}

std::string groups(const Words &words, const std::vector<FolderResult> &results)
{
    std::vector<Group> found = groups_of(results);
    std::vector<std::string> all(found.size());
    std::transform(found.begin(), found.end(), all.begin(),
                   [&](const Group &each) { return group(words, results, each); });
    return json_array(all);
}

} // namespace

std::string json(const std::vector<FolderResult> &results, const Words &words,
                 const Context &context)
{
    std::string folders = "[";
    for (const FolderResult &result : results) {
        folders += (folders.size() > 1 ? ",\n" : "\n") + folder(words, result, context.grading);
    }
    folders += results.empty() ? "]" : "\n]";
    return json_object({{"format", json_string("first-steps-check result")},
                        {"version", json_number(static_cast<long long>(json_version))},
                        {"checker", json_string(context.version)},
                        {"date", json_string(iso_date(context.date))},
                        {"language", json_string(words.language)},
                        {"settings", settings(context)},
                        {"folders", folders},
                        {"groups", groups(words, results)}}) +
           "\n";
}

} // namespace check
