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

// A worksheet as it is filled in: its header's columns, and the folders its rows are matched to.
class Sheet {
  public:
    Sheet(const Row &header, const std::vector<FolderResult> &results, FilledWorksheet &filled)
        : header_(header), column_(find_columns(header)), by_id_(by_participant(results)),
          filled_(filled)
    {
    }

    std::size_t at(Column which) const { return column_[static_cast<std::size_t>(which)]; }
    bool has(Column which) const { return at(which) < header_.size(); }

    // A group's folder is named by the group's ID, which no row holds: it is found by the
    // group's name, which its members' rows hold, among the folders no row's ID matches.
    void find_groups(const std::vector<Row> &rows, const std::vector<FolderResult> &results)
    {
        std::map<const FolderResult *, bool> by_row;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (const FolderResult *result = by_identifier(rows[r]); result != nullptr) {
                by_row[result] = true;
            }
        }
        for (const FolderResult &result : results) {
            if (by_row.count(&result) == 0 && !result.participant_id.empty()) {
                by_group_[as_in_folder(shown_name(result))] = &result;
            }
        }
    }

    // The folder a row is for, by its ID or its group; null for none.
    const FolderResult *folder_of(const Row &row)
    {
        const FolderResult *result = by_identifier(row);
        if (result != nullptr || !has(Column::group)) {
            return result;
        }
        auto group = by_group_.find(as_in_folder(row[at(Column::group)]));
        if (group == by_group_.end()) {
            return nullptr;
        }
        auto member = std::find_if(filled_.members.begin(), filled_.members.end(),
                                   [&](const auto &one) { return one.first == group->second; });
        if (member == filled_.members.end()) {
            member = filled_.members.insert(filled_.members.end(), {group->second, {}});
        }
        std::size_t name = header_.size() > 1 ? 1 : 0; // the full name follows the ID
        member->second.emplace_back(identifier_number(row[at(Column::identifier)]), row[name]);
        return group->second;
    }

  private:
    const FolderResult *by_identifier(const Row &row) const
    {
        const std::string &identifier = row[at(Column::identifier)];
        auto found = by_id_.find(identifier_number(identifier));
        return found != by_id_.end() && !identifier.empty() ? found->second : nullptr;
    }

    const Row &header_;
    std::vector<std::size_t> column_;
    std::map<std::string, const FolderResult *> by_id_;
    std::map<std::string, const FolderResult *> by_group_;
    FilledWorksheet &filled_;
};

// A row with no folder: given 0 where asked and it has no grade yet, else left as it was.
void fill_absent(Row &row, const Sheet &sheet, const Words &words, bool absent_zero,
                 FilledWorksheet &filled)
{
    std::string &grade = row[sheet.at(Column::grade)];
    if (!absent_zero || !(grade.empty() || grade == "-") ||
        row[sheet.at(Column::identifier)].empty()) {
        ++filled.left;
        return;
    }
    grade = "0";
    if (sheet.has(Column::feedback)) {
        row[sheet.at(Column::feedback)] = words.nothing_handed_in;
    }
    ++filled.absent;
}

void fill_graded(Row &row, const FolderResult &result, const Sheet &sheet, const Words &words,
                 const Grading &grading, FilledWorksheet &filled)
{
    double grade = grade_of(result, grading).scaled;
    row[sheet.at(Column::grade)] = points_text(grade);
    if (sheet.has(Column::maximum) && grade > number(row[sheet.at(Column::maximum)]) + 1e-9) {
        filled.above_maximum = row[sheet.at(Column::maximum)];
    }
    if (sheet.has(Column::feedback)) {
        row[sheet.at(Column::feedback)] = one_line(short_feedback(result, words, grading));
    }
    ++filled.graded;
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
    Sheet sheet(header, results, filled);
    const Column required[] = {Column::identifier, Column::grade, Column::modified};
    const Column *lacking = std::find_if(std::begin(required), std::end(required),
                                         [&](Column column) { return !sheet.has(column); });
    if (lacking != std::end(required)) {
        filled.missing = all_names(*lacking);
        return filled;
    }
    filled.no_feedback = !sheet.has(Column::feedback);
    filled.feedback_first = sheet.at(Column::feedback) == 0;
    filled.no_group_column = !sheet.has(Column::group);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        rows[r].resize(std::max(rows[r].size(), header.size()));
    }
    sheet.find_groups(rows, results);
    std::map<const FolderResult *, bool> matched;
    filled.text = std::string(has_bom ? bom : "") + written_row(header, line_end);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const FolderResult *result = sheet.folder_of(rows[r]);
        if (result == nullptr) {
            fill_absent(rows[r], sheet, words, absent_zero, filled);
        } else if (checker_failed(*result)) { // its grade comes from the next run
            matched[result] = true;
            ++filled.left;
        } else {
            matched[result] = true;
            fill_graded(rows[r], *result, sheet, words, grading, filled);
        }
        filled.text += written_row(rows[r], line_end);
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
