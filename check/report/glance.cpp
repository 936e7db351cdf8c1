// What to explain again, and each program's bar of verdicts, for the top of the page.
#include "report/glance.h"

#include "judge/lesson.h"
#include "report/explain_again.h"
#include "report/groups.h"
#include "report/json_text.h"
#include "report/shown.h"
#include "words/teacher_words.h"

#include <algorithm>
#include <array>

namespace check {
namespace {

// A fill for each verdict, darker than the table's grounds so that each stands out from the
// page (3:1 at least), and a white gap between parts so that they part without colour too.
constexpr const char *fills[] = {"#2e7d45", "#b07d00", "#c0392b", "#c0392b", "#7b4bb0",
                                 "#7b4bb0", "#7b4bb0", "#6b6b6b", "#7f1010"};
static_assert(std::size(fills) == static_cast<std::size_t>(Verdict::count_));
constexpr const char *not_there_fill = "#d9d9d9";

// How many folders got each verdict for the program, and, last, how many do not count it.
std::array<std::size_t, static_cast<std::size_t>(Verdict::count_) + 1>
tally(const std::vector<FolderResult> &results, std::size_t program)
{
    std::array<std::size_t, static_cast<std::size_t>(Verdict::count_) + 1> counted{};
    for (const FolderResult &result : results) {
        const ProgramResult &judged = result.programs.at(program);
        ++counted[counts(judged) ? static_cast<std::size_t>(judged.verdict) : counted.size() - 1];
    }
    return counted;
}

std::string bar(const std::vector<FolderResult> &results, const Words &words, std::size_t program)
{
    auto counted = tally(results, program);
    std::size_t all = results.size();
    std::string parts;
    std::string numbers;
    std::string label;
    double at = 0;
    for (std::size_t v = 0; v < counted.size(); ++v) {
        if (counted[v] == 0) {
            continue;
        }
        bool there = v < static_cast<std::size_t>(Verdict::count_);
        auto verdict = static_cast<Verdict>(there ? v : 0);
        std::string shown = there ? code(verdict) : "-";
        std::string meaning = there ? words.verdicts[verdict] : words.not_there;
        double wide = 100.0 * static_cast<double>(counted[v]) / static_cast<double>(all);
        std::string count = std::to_string(counted[v]);
        parts += R"(<rect x=")" + json_number(at) + R"(" y="0" width=")";
        parts += json_number(wide) + R"(" height="10" fill=")";
        parts += std::string(there ? fills[v] : not_there_fill) + R"(" data-code=")" + shown;
        parts += R"(" data-count=")" + count + "\"><title>";
        parts += markup(meaning) + ": " + count + "</title></rect>";
        at += wide;
        numbers += numbers.empty() ? "" : " ";
        numbers += R"(<span class="n" data-code=")" + shown + R"("><abbr title=")";
        numbers += markup(meaning) + "\">" + shown;
        numbers += "</abbr> " + count + "</span>";
        label += (label.empty() ? "" : ", ") + std::to_string(counted[v]) + " " + meaning;
    }
    const char *name = programs[program].name;
    label = fill(teacher_words(words).picture_label, {name, label});
    return "<li><code>" + std::string(name) +
           "</code> <svg class=\"bar\" role=\"img\" viewBox=\"0 0 100 10\" "
           "preserveAspectRatio=\"none\" aria-label=\"" +
           markup(label) + "\" data-program=\"" + name + "\">" + parts +
           "</svg> <span class=\"numbers\">" + numbers + "</span></li>\n";
}

// The folders' names, each a link to its rows.
std::string linked(const std::vector<FolderResult> &results, const Words &words, const Group &group)
{
    std::vector<std::string> links(group.folders.size());
    std::transform(group.folders.begin(), group.folders.end(), links.begin(),
                   [&](std::size_t folder) {
                       return "<a href=\"#" + folder_anchor(folder) + "\">" +
                              markup(shown_name(results[folder])) + "</a>";
                   });
    return names_listed(words, links);
}

} // namespace

const char *const glance_style = R"(
.again { overflow-wrap: anywhere; }
.again li, .picture li { margin: .3rem 0; }
.again .said { display: block; }
.picture ul { list-style: none; padding: 0; }
.picture li { display: flex; flex-wrap: wrap; align-items: center; gap: .2rem .6rem; }
.picture code { min-width: 8rem; }
svg.bar { flex: 0 1 12rem; min-width: 6rem; height: 1rem; border: 1px solid #555; }
svg.bar rect { stroke: #fff; stroke-width: .6; vector-effect: non-scaling-stroke; }
.picture .n { white-space: nowrap; }
.picture abbr { text-decoration: none; font: bold .9rem ui-monospace, monospace; }
:target > tr:first-child > th { outline: 3px solid #1a1a1a; outline-offset: -3px; }
)";

// A link to a folder opens its details, as a click on them would.
const char *const glance_script = R"(
(function () {
  function open() {
    var target = location.hash && document.getElementById(location.hash.slice(1));
    if (target) { Array.prototype.forEach.call(target.querySelectorAll("details"), function (d) { d.open = true; }); }
  }
  window.addEventListener("hashchange", open);
  open();
})();
)";

std::string folder_anchor(std::size_t folder)
{
    return "folder-" + std::to_string(folder + 1);
}

std::string explain_again_section(const std::vector<FolderResult> &results, const Words &words)
{
    const TeacherWords &said = teacher_words(words);
    std::string title = said.explain_title;
    if (!title.empty() && title.back() == ':') {
        title.pop_back(); // a heading, not a line that leads into what follows
    }
    std::string text = "<section class=\"again\">\n<h2>" + markup(title) + "</h2>\n";
    std::vector<Group> groups = groups_of(results);
    if (groups.empty()) {
        return text + "<p>" + markup(said.nothing_to_explain) + "</p>\n</section>\n";
    }
    text += "<ul>\n";
    for (const Group &group : groups) {
        std::string names = linked(results, words, group);
        // Each sentence is marked up before the links go into it, which are markup already.
        std::string title_text = markup(group_title(words, group, "{1}"));
        std::string sentence = markup(group_sentence(words, group, "{1}"));
        text += title_text.empty()
                    ? "<li>" + fill(sentence, {names}) + "</li>\n"
                    : "<li><strong>" + fill(title_text, {names}) +
                          "</strong><span class=\"said\">" + sentence + "</span></li>\n";
    }
    return text + "</ul>\n</section>\n";
}

std::string picture_section(const std::vector<FolderResult> &results, const Words &words)
{
    std::string text = "<section class=\"picture\">\n<h2>" +
                       markup(teacher_words(words).picture_title) + "</h2>\n<ul>\n";
    for (std::size_t i = 0; i < std::size(programs); ++i) {
        text += results.empty() ? "" : bar(results, words, i);
    }
    return text + "</ul>\n</section>\n";
}

} // namespace check
