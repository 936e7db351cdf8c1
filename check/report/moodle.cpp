#include "report/moodle.h"

#include "report/gradebook.h"

#include <algorithm>
#include <limits>
#include <locale>
#include <map>
#include <sstream>

namespace check {
namespace {

using Row = std::vector<std::string>;

// RFC 4180's fields, quoted or not, with line ends inside quotes; the rows in order.
std::vector<Row> parse_csv(std::string_view text)
{
    std::vector<Row> rows(1);
    std::string field;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        any = true;
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"' && (quoted || field.empty())) {
            quoted = !quoted;
        } else if (!quoted && c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            any = false;
        } else {
            field += c;
        }
    }
    if (any) {
        rows.back().push_back(field);
    } else {
        rows.pop_back();
    }
    return rows;
}

std::string quoted_field(const std::string &value)
{
    std::string text = "\"";
    for (char c : value) {
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return text + "\"";
}

std::string written_row(const Row &row, const char *line_end)
{
    std::string text;
    for (const std::string &value : row) {
        text += (text.empty() ? "" : ",") + quoted_field(value);
    }
    return text + line_end;
}

// The number an Identifier ends with: "Participant 10001", in any of Moodle's languages.
std::string identifier_number(const std::string &identifier)
{
    std::size_t start = identifier.find_last_not_of("0123456789");
    start = start == std::string::npos ? 0 : start + 1;
    return identifier.substr(start);
}

// The comment a gradebook's box shows: the feedback's lines as one, plain and short.
std::string one_line(const std::string &text)
{
    std::string line;
    for (char c : text) {
        line += c == '\n' ? std::string("; ") : std::string(1, c);
    }
    return line;
}

std::map<std::string, const FolderResult *> by_participant(const std::vector<FolderResult> &results)
{
    std::map<std::string, const FolderResult *> by_id;
    for (const FolderResult &result : results) {
        if (!result.participant_id.empty()) {
            by_id[result.participant_id] = &result;
        }
    }
    return by_id;
}

// A number as Moodle writes it, with a point or, in some languages, a comma; else a maximum so
// high that no grade is above it.
double number(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    return (in >> value) ? value : std::numeric_limits<double>::max();
}

} // namespace

FilledWorksheet fill_worksheet(std::string_view worksheet, const std::vector<FolderResult> &results,
                               const Words &words, const Grading &grading)
{
    FilledWorksheet filled;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    bool has_bom = worksheet.substr(0, bom.size()) == bom;
    std::vector<Row> rows = parse_csv(worksheet.substr(has_bom ? bom.size() : 0));
    const char *line_end = worksheet.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    Row header = rows.empty() ? Row{} : rows.front();
    std::map<std::string, std::size_t> column;
    for (const char *name : {"Identifier", "Grade", "Feedback comments", "Maximum Grade"}) {
        auto at = std::find(header.begin(), header.end(), name);
        if (at == header.end() && std::string_view(name) != "Maximum Grade") {
            filled.missing = name;
            return filled;
        }
        column[name] = static_cast<std::size_t>(at - header.begin()); // past the end: none
    }
    std::map<std::string, const FolderResult *> by_id = by_participant(results);
    std::map<const FolderResult *, bool> matched;
    filled.text = std::string(has_bom ? bom : "") + written_row(header, line_end);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        Row row = rows[r];
        row.resize(std::max(row.size(), header.size()));
        auto found = by_id.find(identifier_number(row[column["Identifier"]]));
        if (found == by_id.end() || row[column["Identifier"]].empty()) {
            ++filled.left;
        } else {
            const FolderResult &result = *found->second;
            matched[&result] = true;
            double grade = grade_of(result, grading).scaled;
            row[column["Grade"]] = points_text(grade);
            std::size_t maximum = column["Maximum Grade"];
            if (maximum < header.size() && grade > number(row[maximum]) + 1e-9) {
                filled.above_maximum = row[maximum];
            }
            row[column["Feedback comments"]] = one_line(short_feedback(result, words, grading));
            ++filled.graded;
        }
        filled.text += written_row(row, line_end);
    }
    for (const FolderResult &result : results) {
        if (matched.count(&result) == 0) {
            filled.unmatched.push_back(shown_name(result));
        }
    }
    return filled;
}

std::string graded_worksheet_name(const std::string &worksheet)
{
    std::size_t size = worksheet.size();
    bool csv = size >= 4 && (worksheet.compare(size - 4, 4, ".csv") == 0 ||
                             worksheet.compare(size - 4, 4, ".CSV") == 0);
    return worksheet.substr(0, csv ? size - 4 : size) + "-graded.csv";
}

std::string feedback_folder(const FolderResult &result)
{
    const std::string &id = result.participant_id;
    if (id.empty()) {
        return "";
    }
    // The upload parts a folder's name at underscores: the name may hold none.
    std::string name = shown_name(result);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name + "_" + id + "_assignsubmission_file_";
}

} // namespace check
