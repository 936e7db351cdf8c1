// The CSV report: a row per folder, a column per program.
#include "report/csv.h"

#include "base/text.h"
#include "judge/lesson.h"
#include "report/report.h"

#include <algorithm>
#include <iterator>

namespace check {
namespace {

// A field, quoted when it must be, and never one that a spreadsheet would run as a formula:
// one that starts with = + - @, a tab or a carriage return, after blanks too, which a
// spreadsheet skips. Quoted wherever it holds a separator that a spreadsheet may split at (a
// comma; a semicolon where the decimal point is a comma, as in Brazil; a tab), so that no part
// of it starts a cell of its own.
std::string field(std::string_view text)
{
    std::string value = printable(text, true);
    std::size_t first = value.find_first_not_of(" \t\r\n");
    if (first != std::string::npos &&
        (std::string_view("=+-@").find(value[first]) != std::string::npos ||
         std::string_view("\t\r").find(value.front()) != std::string::npos)) {
        value.insert(0, "'");
    }
    if (value.find_first_of(",;\t\"\r\n") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

std::string row(const std::vector<std::string> &fields)
{
    std::string text;
    for (const std::string &value : fields) {
        text += (text.empty() ? "" : ",") + field(value);
    }
    return text + "\r\n";
}

} // namespace

std::string csv(const std::vector<FolderResult> &results, const Words &words,
                const Grading &grading)
{
    bool ids = std::any_of(results.begin(), results.end(), [](const FolderResult &result) {
        return !result.participant_id.empty();
    });
    bool grades = graded(grading);
    std::vector<std::string> head = {words.folder};
    if (ids) {
        head.emplace_back("id");
    }
    std::transform(std::begin(programs), std::end(programs), std::back_inserter(head),
                   [](const Program &program) { return std::string(program.name); });
    head.insert(head.end(), {words.accepted_column, words.out_of_column});
    if (grades) {
        head.insert(head.end(), {words.points_column, words.max_points_column, words.grade});
    }
    head.emplace_back(words.note_column);
    // The byte order mark, by which Excel knows the file is UTF-8.
    std::string text = "\xEF\xBB\xBF" + row(head);
    for (const FolderResult &result : results) {
        std::vector<std::string> fields = {shown_name(result)};
        if (ids) {
            fields.push_back(result.participant_id);
        }
        std::transform(result.programs.begin(), result.programs.end(), std::back_inserter(fields),
                       [](const ProgramResult &program) {
                           return std::string(counts(program) ? code(program.verdict) : "");
                       });
        fields.insert(fields.end(),
                      {std::to_string(accepted(result)), std::to_string(out_of(result))});
        if (grades) {
            Grade grade = grade_of(result, grading);
            fields.insert(fields.end(), {points_text(grade.points), points_text(grade.max_points),
                                         points_text(grade.scaled)});
        }
        fields.push_back(remark(words, result));
        text += row(fields);
    }
    return text;
}

} // namespace check
