// The HTML report: the class's scoreboard as one web page.
#include "report/html.h"

#include "judge/lesson.h"
#include "report/report.h"
#include "report/screen.h"

#include <algorithm>

namespace check {
namespace {

// Dark text on a light ground for each code, every pair above WCAG AA's 4.5:1; the code itself
// is written in the cell, so that no colour is needed to read it.
constexpr const char *style = R"(
body { font: 16px/1.4 system-ui, sans-serif; margin: 1rem; color: #1a1a1a; background: #fff; }
h1 { font-size: 1.4rem; }
.grid { overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: .3rem .6rem; text-align: left; vertical-align: top; }
thead th { white-space: nowrap; }
th small { display: block; font-weight: normal; color: #444; }
td.v { font: bold 1rem ui-monospace, monospace; text-align: center; vertical-align: middle; }
.AC { background: #c9f0d3; color: #0a4f1c; }
.PE { background: #ffe8a8; color: #5c3b00; }
.WA, .RE { background: #fbd5d5; color: #7f1010; }
.MLE, .TLE, .OLE { background: #e6d8f7; color: #4b1f7a; }
.CE { background: #dedede; color: #222222; }
.MISS { background: #ffffff; color: #7f1010; outline: 2px dashed #7f1010; outline-offset: -4px; }
.none { background: #ffffff; color: #555555; }
pre { overflow-x: auto; background: #f4f4f4; padding: .5rem; margin: .3rem 0; }
dt { font: bold 1rem ui-monospace, monospace; float: left; width: 4rem; }
@media print {
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  .grid, pre { overflow: visible; white-space: pre-wrap; }
}
)";

std::string cell(const Words &words, const ProgramResult &program)
{
    if (!counts(program)) {
        return R"(<td class="v none" title=")" + markup(words.not_there) + "\">-</td>";
    }
    std::string verdict = code(program.verdict);
    std::string title = summary(words, program);
    if (program.left_processes) {
        title += "; " + std::string(words.left_processes_note);
    }
    return "<td class=\"v " + verdict + "\" title=\"" + markup(title) + "\">" +
           markup(marked_code(program)) + "</td>";
}

std::string row(const Words &words, const FolderResult &result, const Grading &grading,
                Marks &marks)
{
    std::string said = remark(words, result);
    std::string text = "<tr><th scope=\"row\">" + markup(shown_name(result)) +
                       (said.empty() ? "" : "<small>" + markup(said) + "</small>") + "</th>";
    std::string more;
    for (const ProgramResult &program : result.programs) {
        text += cell(words, program);
        std::string shown = details(words, program, Style{true, true, &marks});
        more += shown.empty() ? "" : "<pre>" + markup(shown) + "</pre>";
        if (program.left_processes) {
            more += "<p>" + markup(fill(words.left_processes, {program.program})) + "</p>";
        }
    }
    text +=
        "<td>" + std::to_string(accepted(result)) + "/" + std::to_string(out_of(result)) + "</td>";
    if (graded(grading)) {
        text += "<td class=\"grade\">" + markup(grade_text(result, grading)) + "</td>";
    }
    text += "</tr>\n";
    if (!more.empty()) {
        text += R"(<tr class="more"><td colspan=")" + std::to_string(graded(grading) ? 7 : 6) +
                R"("><details><summary>)" + markup(words.page_details) + "</summary>" + more +
                "</details></td></tr>\n";
    }
    return text;
}

std::string sums(const std::vector<FolderResult> &results, const Words &words)
{
    std::string text = "<p><strong>" + markup(class_sum(words, results)) + "</strong></p>\n<ul>\n";
    for (std::size_t i = 0; i < std::size(programs); ++i) {
        text += "<li><code>" + std::string(programs[i].name) +
                "</code>: " + markup(program_sum(words, results, i)) + "</li>\n";
    }
    return text + "</ul>\n";
}

std::string codes(const Words &words, const Marks &marks)
{
    std::string text = "<h2>" + markup(words.page_codes) + "</h2>\n<dl>\n";
    for (int v = 0; v < static_cast<int>(Verdict::count_); ++v) {
        auto verdict = static_cast<Verdict>(v);
        text += std::string("<dt>") + code(verdict) + "</dt><dd>" +
                markup(words.verdicts[verdict]) + "</dd>\n";
    }
    std::string said = legend(words, marks);
    return text + "<dt>-</dt><dd>" + markup(words.not_there) + "</dd>\n</dl>\n" +
           (said.empty() ? "" : "<p>" + markup(said) + "</p>\n");
}

} // namespace

std::string html(const std::vector<FolderResult> &results, const Words &words,
                 const Grading &grading)
{
    std::string head = "<tr><th scope=\"col\">" + markup(words.folder) + "</th>";
    for (const Program &program : programs) {
        head += std::string("<th scope=\"col\">") + program.name + "</th>";
    }
    head += "<th scope=\"col\">" + markup(words.score) + "</th>";
    if (graded(grading)) {
        head += "<th scope=\"col\">" + markup(words.grade) + "</th>";
    }
    head += "</tr>\n";
    std::string rows;
    Marks marks; // of every text the page shows, for its legend
    bool marked = false;
    for (const FolderResult &result : results) {
        rows += row(words, result, grading, marks);
        marked = marked || left_processes(result);
    }
    return std::string("<!DOCTYPE html>\n<html lang=\"") + words.language +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           markup(words.page_title) + "</title>\n<style>" + style +
           "</style>\n</head>\n<body>\n<h1>" + markup(words.page_title) + "</h1>\n" +
           sums(results, words) + "<div class=\"grid\">\n<table>\n<thead>\n" + head +
           "</thead>\n<tbody>\n" + rows + "</tbody>\n</table>\n</div>\n" + codes(words, marks) +
           (marked ? "<p>" + markup(words.left_mark) + "</p>\n" : "") + "</body>\n</html>\n";
}

} // namespace check
