// The CSV report: a row per folder, a column per program.
#include "report/csv.h"

#include "judge/lesson.h"
#include "report/report.h"

namespace check {
namespace {

// A field, quoted when it must be, and never one that a spreadsheet would run as a formula.
std::string field(std::string_view text)
{
    std::string value = printable(text, true);
    if (!value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string::npos) {
        value.insert(0, "'");
    }
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

std::string row(std::initializer_list<std::string_view> fields)
{
    std::string text;
    for (std::string_view value : fields) {
        text += (text.empty() ? "" : ",") + field(value);
    }
    return text + "\r\n";
}

} // namespace

std::string csv(const std::vector<FolderResult> &results, const Words &words)
{
    // The byte order mark, by which Excel knows the file is UTF-8.
    std::string text =
        "\xEF\xBB\xBF" +
        row({words.folder, programs[0].name, programs[1].name, programs[2].name, programs[3].name,
             words.accepted_column, words.out_of_column, words.note_column});
    for (const FolderResult &result : results) {
        std::string codes[4];
        for (std::size_t i = 0; i < 4 && i < result.programs.size(); ++i) {
            codes[i] = counts(result.programs[i]) ? code(result.programs[i].verdict) : "";
        }
        text += row({result.folder, codes[0], codes[1], codes[2], codes[3],
                     std::to_string(accepted(result)), std::to_string(out_of(result)),
                     remark(words, result)});
    }
    return text;
}

} // namespace check
