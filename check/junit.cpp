#include "junit.h"

namespace check {
namespace {

// Text fit for an attribute or an element. XML 1.0 has no place for other control characters.
std::string escaped(std::string_view text)
{
    std::string kept;
    for (char c : text) {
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
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
                kept += '?';
            } else {
                kept += c;
            }
        }
    }
    return kept;
}

} // namespace

const char *code(Verdict verdict)
{
    static const char *const codes[] = {"AC", "PE", "WA", "RE", "TLE", "OLE", "CE"};
    return codes[static_cast<int>(verdict)];
}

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
            cases += "    <testcase classname=\"" + escaped(result.folder) + "\" name=\"" +
                     outcome.program + "\"";
            if (outcome.found == Found::nothing) {
                ++skipped;
                cases += ">\n      <skipped message=\"" + escaped(words.not_there) +
                         "\"/>\n    </testcase>\n";
            } else if (outcome.verdict != Verdict::accepted) {
                ++failures;
                cases += ">\n      <failure type=\"" + std::string(code(outcome.verdict)) +
                         "\" message=\"" + escaped(outcome.summary) + "\">" +
                         escaped(outcome.details) + "</failure>\n    </testcase>\n";
            } else {
                cases += "/>\n";
            }
        }
        int tests = static_cast<int>(result.outcomes.size());
        suites += "  <testsuite name=\"" + escaped(result.folder) + "\" tests=\"" +
                  std::to_string(tests) + "\" failures=\"" + std::to_string(failures) +
                  "\" errors=\"0\" skipped=\"" + std::to_string(skipped) + "\">\n" + cases +
                  "  </testsuite>\n";
        all_tests += tests;
        all_failures += failures;
        all_skipped += skipped;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"first-steps-check\" "
           "tests=\"" +
           std::to_string(all_tests) + "\" failures=\"" + std::to_string(all_failures) +
           "\" errors=\"0\" skipped=\"" + std::to_string(all_skipped) + "\">\n" + suites +
           "</testsuites>\n";
}

} // namespace check
