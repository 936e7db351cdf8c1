#include "report/feedback.h"

#include "report/gradebook.h"
#include "report/moodle.h"
#include "report/report.h"
#include "report/shown.h"
#include "words/gradebook_words.h"

#include <algorithm>

namespace check {
namespace {

constexpr const char *style = R"(
body { font: 16px/1.4 system-ui, sans-serif; margin: 1rem; max-width: 50rem; color: #1a1a1a; }
li { margin: .3rem 0; }
code.v { font-weight: bold; }
)";

} // namespace

std::string feedback_page(const FolderResult &result, const Words &words, const Context &context)
{
    const GradebookWords &said = gradebook_words(words);
    std::string title = fill(said.feedback_title, {shown_name(result)});
    std::string list;
    std::string more;
    for (const GradedTest &test : graded_tests(result, words, context.grading)) {
        list += "<li><code>" + markup(test.name) + "</code>: " + markup(test.summary) + " (" +
                markup(fill(said.points, {points_text(test.score), points_text(test.max_score)})) +
                ")</li>\n";
        more += test.details.empty() ? "" : preformatted(test.details) + "\n";
    }
    std::string feedback = short_feedback(result, words, context.grading);
    return std::string("<!DOCTYPE html>\n<html lang=\"") + words.language +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           markup(title) + "</title>\n<style>" + style + preformatted_style +
           "</style>\n</head>\n<body>\n<h1>" + markup(title) + "</h1>\n<ul>\n" + list +
           "</ul>\n<p><strong>" + markup(feedback.substr(feedback.rfind('\n') + 1)) +
           "</strong></p>\n" + more + "<p><small>" +
           markup(fill(said.made, {iso_date(context.date), context.version})) +
           "</small></p>\n</body>\n</html>\n";
}

std::vector<std::pair<std::string, std::string>>
feedback_files(const std::vector<FolderResult> &results, const Words &words, const Context &context,
               const GroupMembers &members)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const FolderResult &result : results) {
        auto group = std::find_if(members.begin(), members.end(),
                                  [&](const auto &one) { return one.first == &result; });
        std::vector<std::string> folders = {feedback_folder(result)};
        if (group != members.end()) {
            folders.clear(); // the group's ID is no participant's
            for (const auto &[id, name] : group->second) {
                folders.push_back(feedback_folder(name, id));
            }
        }
        for (const std::string &folder : folders) {
            if (!folder.empty()) {
                files.emplace_back(folder + "/first-steps-check.html",
                                   feedback_page(result, words, context));
            }
        }
    }
    return files;
}

} // namespace check
