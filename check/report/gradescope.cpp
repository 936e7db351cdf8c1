#include "report/gradescope.h"

#include "report/gradebook.h"
#include "report/json_text.h"

#include <algorithm>

namespace check {

std::string gradescope(const FolderResult &result, const Words &words, const Grading &grading)
{
    std::vector<GradedTest> graded = graded_tests(result, words, grading);
    std::vector<std::string> tests(graded.size());
    std::transform(graded.begin(), graded.end(), tests.begin(), [](const GradedTest &test) {
        return json_object(
            {{"name", json_string(test.name)},
             {"score", json_number(test.score)},
             {"max_score", json_number(test.max_score)},
             {"status", json_string(test.passed ? "passed" : "failed")},
             {"output", json_string(test.details.empty() ? test.summary : test.details)}});
    });
    // As text: the details are laid out in lines and blanks, which the other formats reflow.
    return json_object({{"score", json_number(grade_of(result, grading).scaled)},
                        {"output", json_string(short_feedback(result, words, grading))},
                        {"output_format", json_string("text")},
                        {"test_output_format", json_string("text")},
                        {"tests", json_array(tests)}}) +
           "\n";
}

} // namespace check
