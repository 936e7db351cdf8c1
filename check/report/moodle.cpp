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

// The worksheet's columns as Moodle's own language strings name them, in English, Portuguese
// (Brazil and Portugal) and Spanish; its importer compares each header with the string in the
// uploader's language, byte for byte.
enum class Column { identifier, grade, modified, feedback, maximum, group, count_ };

const std::vector<std::vector<std::string_view>> column_names = {
    {"Identifier", "Identificador"},                       // assign's recordid
    {"Grade", "Nota", "Avaliação", "Calificación"},        // core's grade and gradenoun
    {"Last modified (grade)", "Última modificação (nota)", // assign's lastmodifiedgrade
     "Última atualização (avaliação)", "Última modificación (calificación)"},
    {"Feedback comments", "Comentários de feedback", // assignfeedback_comments'
     "Comentarios de retroalimentación"},            // pluginname
    {"Maximum Grade", "Maximum grade", "Nota máxima", "Nota Máxima", "Calificación máxima"},
    {"Group", "Grupo"}, // assign's submissionteam
};

// Each column's place in the header; past its end for one it lacks.
std::vector<std::size_t> find_columns(const Row &header)
{
    std::vector<std::size_t> at;
    for (const auto &names : column_names) {
        auto found = std::find_if(header.begin(), header.end(), [&](const std::string &name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        });
        at.push_back(static_cast<std::size_t>(found - header.begin()));
    }
    return at;
}

std::string all_names(Column column)
{
    std::string names;
    for (std::string_view name : column_names[static_cast<std::size_t>(column)]) {
        names += (names.empty() ? "" : " / ") + std::string(name);
    }
    return names;
}

// A group's name as its folder's holds it: the download makes its underscores blanks.
std::string as_in_folder(std::string name)
{
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

} // namespace

FilledWorksheet fill_worksheet(std::string_view worksheet, const std::vector<FolderResult> &results,
                               const Words &words, const Grading &grading, bool absent_zero)
{
    FilledWorksheet filled;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    bool has_bom = worksheet.substr(0, bom.size()) == bom;
    std::vector<Row> rows = parse_csv(worksheet.substr(has_bom ? bom.size() : 0));
    const char *line_end = worksheet.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    Row header = rows.empty() ? Row{} : rows.front();
    std::vector<std::size_t> column = find_columns(header);
    auto at = [&](Column which) { return column[static_cast<std::size_t>(which)]; };
    auto has = [&](Column which) { return at(which) < header.size(); };
    for (Column required : {Column::identifier, Column::grade, Column::modified}) {
        if (!has(required)) {
            filled.missing = all_names(required);
            return filled;
        }
    }
    filled.no_feedback = !has(Column::feedback);
    filled.feedback_first = at(Column::feedback) == 0;
    filled.no_group_column = !has(Column::group);
    std::map<std::string, const FolderResult *> by_id = by_participant(results);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        rows[r].resize(std::max(rows[r].size(), header.size()));
    }
    // A group's folder is named by the group's ID, which no row holds: its members' rows name
    // the group.
    std::map<std::string, const FolderResult *> by_group;
    std::map<const FolderResult *, bool> matched;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        auto found = by_id.find(identifier_number(rows[r][at(Column::identifier)]));
        if (found != by_id.end() && !rows[r][at(Column::identifier)].empty()) {
            matched[found->second] = true;
        }
    }
    for (const FolderResult &result : results) {
        if (matched.count(&result) == 0 && !result.participant_id.empty()) {
            by_group[as_in_folder(shown_name(result))] = &result;
        }
    }
    filled.text = std::string(has_bom ? bom : "") + written_row(header, line_end);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        Row &row = rows[r];
        auto found = by_id.find(identifier_number(row[at(Column::identifier)]));
        const FolderResult *result =
            found != by_id.end() && !row[at(Column::identifier)].empty() ? found->second : nullptr;
        if (result == nullptr && has(Column::group)) {
            auto group = by_group.find(as_in_folder(row[at(Column::group)]));
            result = group != by_group.end() ? group->second : nullptr;
            if (result != nullptr) {
                auto member = std::find_if(filled.members.begin(), filled.members.end(),
                                           [&](const auto &one) { return one.first == result; });
                if (member == filled.members.end()) {
                    member = filled.members.insert(filled.members.end(), {result, {}});
                }
                std::size_t name = 1 < header.size() ? 1 : 0; // the full name follows the ID
                member->second.emplace_back(identifier_number(row[at(Column::identifier)]),
                                            row[name]);
            }
        }
        if (result == nullptr) {
            bool ungraded = row[at(Column::grade)].empty() || row[at(Column::grade)] == "-";
            if (absent_zero && ungraded && !row[at(Column::identifier)].empty()) {
                row[at(Column::grade)] = "0";
                if (has(Column::feedback)) {
                    row[at(Column::feedback)] = words.nothing_handed_in;
                }
                ++filled.absent;
            } else {
                ++filled.left;
            }
            filled.text += written_row(row, line_end);
            continue;
        }
        matched[result] = true;
        double grade = grade_of(*result, grading).scaled;
        row[at(Column::grade)] = points_text(grade);
        if (has(Column::maximum) && grade > number(row[at(Column::maximum)]) + 1e-9) {
            filled.above_maximum = row[at(Column::maximum)];
        }
        if (has(Column::feedback)) {
            row[at(Column::feedback)] = one_line(short_feedback(*result, words, grading));
        }
        ++filled.graded;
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
    return feedback_folder(shown_name(result), result.participant_id);
}

std::string feedback_folder(const std::string &name, const std::string &id)
{
    if (id.empty()) {
        return "";
    }
    // The upload parts a folder's name at underscores, and takes the second part for the ID:
    // the name may hold none.
    return as_in_folder(name) + "_" + id + "_assignsubmission_file_";
}

} // namespace check
