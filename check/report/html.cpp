// The HTML report: the class's scoreboard as one web page.
#include "report/html.h"

#include "base/text.h"
#include "judge/lesson.h"
#include "report/glance.h"
#include "report/json_text.h"
#include "report/report.h"
#include "report/screen.h"
#include "words/gradebook_words.h"

#include <algorithm>

namespace check {
namespace {

// Dark text on a light ground for each code, every pair above WCAG AA's 4.5:1; the code itself
// is written in the cell, so that no colour is needed to read it. Names wrap between their
// words, and details at the page's edge; on a phone the headers of the programs and of the sums
// stand upright, so that the whole table fits its width.
constexpr const char *style = R"(
body { font: 16px/1.4 system-ui, sans-serif; margin: 1rem; color: #1a1a1a; background: #fff; }
h1 { font-size: 1.4rem; }
.facts { color: #333; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: .3rem .6rem; text-align: left; vertical-align: top; }
th[scope="row"] { min-width: 4rem; }
th[scope="row"] .name { display: inline-block; max-width: 14rem; overflow-wrap: break-word; }
th small { display: block; font-weight: normal; color: #444; }
thead th { white-space: nowrap; vertical-align: bottom; }
td.v { font: bold 1rem ui-monospace, monospace; text-align: center; vertical-align: middle; }
.AC { background: #c9f0d3; color: #0a4f1c; }
.PE { background: #ffe8a8; color: #5c3b00; }
.WA, .RE { background: #fbd5d5; color: #7f1010; }
.MLE, .TLE, .OLE { background: #e6d8f7; color: #4b1f7a; }
.CE { background: #dedede; color: #222222; }
.MISS { background: #ffffff; color: #7f1010; outline: 2px dashed #7f1010; outline-offset: -4px; }
.none { background: #ffffff; color: #555555; }
pre { margin: .3rem 0; }
dt { font: bold 1rem ui-monospace, monospace; float: left; width: 4rem; }
button.sort { font: inherit; font-weight: bold; border: 0; padding: 0; background: none;
              color: inherit; cursor: pointer; text-align: inherit; text-decoration: underline dotted; }
th[aria-sort="ascending"] button.sort::after { content: " \2191"; }
th[aria-sort="descending"] button.sort::after { content: " \2193"; }
@media (max-width: 40rem) {
  body { margin: .5rem; font-size: 15px; }
  th, td { padding: .2rem .25rem; }
  th[scope="row"] { min-width: 0; font-size: .85rem; }
  th[scope="row"] .name { max-width: 26vw; }
  td.v { font-size: .8rem; padding: .2rem .15rem; }
  thead th.program, thead th.sum { writing-mode: vertical-rl; transform: rotate(180deg); }
}
@media print {
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  details::details-content { content-visibility: visible; display: block; }
  details > summary { list-style: none; font-weight: bold; }
  button.sort { text-decoration: none; }
}
)";

// Sorting by a header's key, where a script can run: without one the page is the same, in the
// order the folders were given. A second click turns the order round.
constexpr const char *script = R"(
(function () {
  var table = document.getElementById("board");
  var heads = Array.prototype.slice.call(table.tHead.rows[0].cells);
  function sort(head) {
    var key = head.getAttribute("data-key");
    var now = head.getAttribute("aria-sort");
    var up = now ? now !== "ascending" : key === "name";
    heads.forEach(function (h) { h.removeAttribute("aria-sort"); });
    head.setAttribute("aria-sort", up ? "ascending" : "descending");
    var groups = Array.prototype.slice.call(table.tBodies);
    groups.sort(function (a, b) {
      var x = a.getAttribute("data-" + key), y = b.getAttribute("data-" + key);
      var order = key === "name" ? x.localeCompare(y) : Number(x) - Number(y);
      return (up ? order : -order) || Number(a.getAttribute("data-at")) - Number(b.getAttribute("data-at"));
    });
    groups.forEach(function (group) { table.appendChild(group); });
  }
  heads.forEach(function (head) {
    if (!head.getAttribute("data-key")) { return; }
    var button = document.createElement("button");
    button.type = "button";
    button.className = "sort";
    button.title = table.getAttribute("data-sort-by") + " " + head.textContent;
    while (head.firstChild) { button.appendChild(head.firstChild); }
    head.appendChild(button);
    button.addEventListener("click", function () { sort(head); });
  });
  // Printed, every folder's details are there, opened.
  var closed = [];
  window.addEventListener("beforeprint", function () {
    closed = Array.prototype.filter.call(document.querySelectorAll("details"), function (d) { return !d.open; });
    closed.forEach(function (d) { d.open = true; });
  });
  window.addEventListener("afterprint", function () { closed.forEach(function (d) { d.open = false; }); });
})();
)";

std::string cell(const Words &words, const ProgramResult &program)
{
    if (!counts(program)) {
        return R"(<td class="v none" title=")" + markup(words.not_there) + "\">-</td>";
    }
    std::string verdict = code(program.verdict);
    std::string title = summary(words, program);
    for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
        if (noticed(program, static_cast<Notice>(i))) {
            title += "; " + std::string(words.notice_notes[static_cast<Notice>(i)]);
        }
    }
    return "<td class=\"v " + verdict + "\" title=\"" + markup(title) + "\">" +
           markup(marked_code(program)) + "</td>";
}

// How a program's cell sorts: by its verdict, from accepted to missing, and not there last.
int rank(const ProgramResult &program)
{
    return counts(program) ? static_cast<int>(program.verdict)
                           : static_cast<int>(Verdict::missing) + 1;
}

// A folder's rows, in a group of their own that sorts as one, with the keys it sorts by.
std::string group(const Words &words, const FolderResult &result, std::size_t at,
                  const Grading &grading, Marks &marks)
{
    Grade grade = grade_of(result, grading);
    std::string keys = " data-at=\"" + std::to_string(at) + "\" data-name=\"" +
                       markup(shown_name(result)) + "\" data-score=\"" +
                       json_number(grade.max_points > 0 ? grade.points / grade.max_points : 0.0) +
                       "\"";
    std::string said = remark(words, result);
    // A name breaks between its words; inside one only where the word alone is too wide.
    std::string text = R"(<tr><th scope="row"><span class="name">)" + markup(shown_name(result)) +
                       "</span>" + (said.empty() ? "" : "<small>" + markup(said) + "</small>") +
                       "</th>";
    std::string more;
    for (std::size_t i = 0; i < result.programs.size(); ++i) {
        const ProgramResult &program = result.programs[i];
        keys += " data-p" + std::to_string(i) + "=\"" + std::to_string(rank(program)) + "\"";
        text += cell(words, program);
        std::string shown = details(words, program, Style{true, true, &marks});
        more += shown.empty() ? "" : preformatted(shown);
    }
    for (int i = 0; i < static_cast<int>(Notice::count_); ++i) {
        auto notice = static_cast<Notice>(i);
        for (const ProgramResult &program : result.programs) {
            if (noticed(program, notice)) {
                more += "<p>" + markup(notice_text(words, program, notice)) + "</p>";
            }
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
    return "<tbody id=\"" + folder_anchor(at) + "\"" + keys + ">\n" + text + "</tbody>\n";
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

// When and how the class was judged: the date, the checker, the limits, points and the
// programs required.
std::string facts(const Context &context, const Words &words)
{
    const GradebookWords &said = gradebook_words(words);
    const Settings &settings = context.settings;
    std::string memory = settings.memory_bytes == 0
                             ? std::string(said.no_memory_limit)
                             : std::to_string(settings.memory_bytes >> 20) + " MiB";
    std::string points;
    std::string required;
    for (const Program &program : programs) {
        points += (points.empty() ? "" : ", ") + std::string(program.name) + " " +
                  points_text(points_of(context.grading, program.name));
    }
    for (const std::string &name : settings.required) {
        required += (required.empty() ? "" : ", ") + name;
    }
    std::string credit;
    for (const auto &[verdict, share] : context.grading.credit) {
        credit +=
            (credit.empty() ? "" : ", ") + std::string(code(verdict)) + " " + points_text(share);
    }
    std::string text = fill(said.made, {iso_date(context.date), context.version}) + " " +
                       fill(said.limits, {json_number(settings.seconds), memory,
                                          settings.strict ? said.strict : ""}) +
                       " " + fill(said.points_each, {points});
    if (context.grading.scale > 0) {
        text += " " + fill(said.scale, {points_text(context.grading.scale)});
    }
    if (!credit.empty()) {
        text += " " + fill(said.credit, {credit});
    }
    text += " " +
            (required.empty() ? std::string(said.none_required) : fill(said.required, {required}));
    return "<p class=\"facts\">" + markup(text) + "</p>\n";
}

std::string head(const Words &words, const Grading &grading)
{
    std::string text = R"(<tr><th scope="col" data-key="name">)" + markup(words.folder) + "</th>";
    for (std::size_t i = 0; i < std::size(programs); ++i) {
        text += R"(<th scope="col" class="program" data-key="p)" + std::to_string(i) + "\">" +
                programs[i].name + "</th>";
    }
    text += R"(<th scope="col" class="sum" data-key="score">)" + markup(words.score) + "</th>";
    if (graded(grading)) {
        text += R"(<th scope="col" class="sum" data-key="score">)" + markup(words.grade) + "</th>";
    }
    return text + "</tr>\n";
}

} // namespace

std::string html(const std::vector<FolderResult> &results, const Words &words,
                 const Context &context)
{
    std::string groups;
    Marks marks; // of every text the page shows, for its legend
    for (std::size_t i = 0; i < results.size(); ++i) {
        groups += group(words, results[i], i, context.grading, marks);
    }
    std::string legends;
    for (const std::string &legend : notice_legends(results, words, true)) {
        legends += "<p>" + markup(legend) + "</p>\n";
    }
    return std::string("<!DOCTYPE html>\n<html lang=\"") + words.language +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           markup(words.page_title) + "</title>\n<style>" + style + preformatted_style +
           glance_style + "</style>\n</head>\n<body>\n<h1>" + markup(words.page_title) + "</h1>\n" +
           facts(context, words) + explain_again_section(results, words) +
           picture_section(results, words) + sums(results, words) +
           "<div class=\"grid\">\n<table id=\"board\" data-sort-by=\"" +
           markup(gradebook_words(words).sort_by) + "\">\n<thead>\n" +
           head(words, context.grading) + "</thead>\n" + groups + "</table>\n</div>\n" +
           codes(words, marks) + legends + "<script>" + script + glance_script +
           "</script>\n</body>\n</html>\n";
}

} // namespace check
