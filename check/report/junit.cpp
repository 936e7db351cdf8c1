// The JUnit XML report: a testsuite per folder, a testcase per program.
#include "report/junit.h"

#include "report/report.h"

#include <cstdio>

namespace check {
namespace {

// Seconds as JUnit readers take them: a plain decimal, to the millisecond.
std::string timed(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// ` name="value"`, the value escaped.
std::string attribute(const char *name, std::string_view value)
{
    return std::string(" ") + name + "=\"" + markup(value) + "\"";
}

std::string counted(int tests, int failures, int skipped, double seconds)
{
    return attribute("tests", std::to_string(tests)) +
           attribute("failures", std::to_string(failures)) + attribute("errors", "0") +
           attribute("skipped", std::to_string(skipped)) + attribute("time", timed(seconds));
}

// A report is a UTF-8 file: accented letters show as themselves there.
const Style in_files{true, true, nullptr};

} // namespace

std::string junit(const std::vector<FolderResult> &results, const Words &words)
{
    std::string suites;
    int all_tests = 0;
    int all_failures = 0;
    int all_skipped = 0;
    double all_seconds = 0;
    for (const FolderResult &result : results) {
        std::string cases;
        int failures = 0;
        int skipped = 0;
        double seconds = 0;
        for (const ProgramResult &program : result.programs) {
            seconds += program.seconds;
            cases += "    <testcase" + attribute("classname", shown_name(result)) +
                     attribute("name", program.program) + attribute("time", timed(program.seconds));
            if (!counts(program)) {
                ++skipped;
                cases += ">\n      <skipped" + attribute("message", words.not_there) +
                         "/>\n    </testcase>\n";
            } else if (!passes(program)) {
                ++failures;
                cases += ">\n      <failure" + attribute("type", code(program.verdict)) +
                         attribute("message", summary(words, program)) + ">" +
                         markup(details(words, program, in_files)) +
                         "</failure>\n    </testcase>\n";
            } else {
                cases += "/>\n";
            }
        }
        int tests = static_cast<int>(result.programs.size());
        suites += "  <testsuite" + attribute("name", shown_name(result)) +
                  counted(tests, failures, skipped, seconds) + ">\n" + cases + "  </testsuite>\n";
        all_tests += tests;
        all_failures += failures;
        all_skipped += skipped;
        all_seconds += seconds;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" +
           attribute("name", "first-steps-check") +
           counted(all_tests, all_failures, all_skipped, all_seconds) + ">\n" + suites +
           "</testsuites>\n";
}

} // namespace check
