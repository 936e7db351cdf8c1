#include "junit.h"

namespace check {
namespace {

// Text fit for an attribute or an element: UTF-8, and none of the control characters that XML 1.0
// has no place for.
std::string escaped(std::string_view text)
{
    std::string kept;
    for (char c : printable(text, true)) {
        switch (c) {
        case '&':
            kept += "&amp;";
            break;
        case '<':
            kept += "&lt;";
            break;
        case '>':
            kept += "&gt;";
            break;
        case '"':
            kept += "&quot;";
            break;
        default:
            kept += c;
        }
    }
    return kept;
}

// ` name="value"`, the value escaped.
std::string attribute(const char *name, std::string_view value)
{
    return std::string(" ") + name + "=\"" + escaped(value) + "\"";
}

std::string counts(int tests, int failures, int skipped)
{
    return attribute("tests", std::to_string(tests)) +
           attribute("failures", std::to_string(failures)) + attribute("errors", "0") +
           attribute("skipped", std::to_string(skipped));
}

} // namespace

std::string junit(const std::vector<FolderResult> &results, const Words &words)
{
    std::string suites;
    int all_tests = 0;
    int all_failures = 0;
    int all_skipped = 0;
    for (const FolderResult &result : results) {
        std::string cases;
        int failures = 0;
        int skipped = 0;
        for (const Outcome &outcome : result.outcomes) {
            cases += "    <testcase" + attribute("classname", result.folder) +
                     attribute("name", outcome.program);
            if (outcome.found == Found::nothing) {
                ++skipped;
                cases += ">\n      <skipped" + attribute("message", words.not_there) +
                         "/>\n    </testcase>\n";
            } else if (outcome.verdict != Verdict::accepted) {
                ++failures;
                cases += ">\n      <failure" + attribute("type", code(outcome.verdict)) +
                         attribute("message", outcome.summary) + ">" + escaped(outcome.details) +
                         "</failure>\n    </testcase>\n";
            } else {
                cases += "/>\n";
            }
        }
        int tests = static_cast<int>(result.outcomes.size());
        suites += "  <testsuite" + attribute("name", result.folder) +
                  counts(tests, failures, skipped) + ">\n" + cases + "  </testsuite>\n";
        all_tests += tests;
        all_failures += failures;
        all_skipped += skipped;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" +
           attribute("name", "first-steps-check") + counts(all_tests, all_failures, all_skipped) +
           ">\n" + suites + "</testsuites>\n";
}

} // namespace check
