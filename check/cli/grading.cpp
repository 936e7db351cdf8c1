#include "cli/grading.h"

#include "judge/lesson.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace check {
namespace {

constexpr double most = 1e6;

// A number from `least` to `most`, in the C locale's writing ("0.5"), as a command line gives it.
bool number(std::string_view text, double least, double &value)
{
    std::string copy(text);
    char *end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return !copy.empty() && *end == '\0' && errno == 0 && std::isfinite(value) && value >= least &&
           value <= most;
}

// NAME=VALUE pairs parted by commas, each given to `take`; false at the first it refuses.
template <typename Take> bool pairs(std::string_view list, Take take)
{
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = std::min(list.find(',', start), list.size());
        std::string_view pair = list.substr(start, end - start);
        std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos ||
            !take(pair.substr(0, equals), pair.substr(equals + 1))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

bool parse_points(std::string_view list, Grading &grading)
{
    grading.points.clear();
    return pairs(list, [&](std::string_view name, std::string_view value) {
        double points = 0;
        bool known = std::any_of(std::begin(programs), std::end(programs),
                                 [&](const Program &p) { return name == p.name; });
        bool again = std::any_of(grading.points.begin(), grading.points.end(),
                                 [&](const auto &given) { return given.first == name; });
        if (!known || again || !number(value, 0, points)) {
            return false;
        }
        grading.points.emplace_back(name, points);
        return true;
    });
}

bool parse_scale(std::string_view text, Grading &grading)
{
    return number(text, 0, grading.scale) && grading.scale > 0;
}

bool parse_credit(std::string_view list, Grading &grading)
{
    grading.credit.clear();
    return pairs(list, [&](std::string_view name, std::string_view value) {
        double share = 0;
        for (int v = 1; v <= static_cast<int>(Verdict::missing); ++v) {
            auto verdict = static_cast<Verdict>(v);
            if (name == code(verdict) && number(value, 0, share) && share <= 1) {
                grading.credit.emplace_back(verdict, share);
                return true;
            }
        }
        return false;
    });
}

} // namespace check
