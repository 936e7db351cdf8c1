#include "system/path_search.h"

namespace check {

std::vector<std::string> path_candidates(const std::string &path, char separator,
                                         const std::string &name)
{
    std::vector<std::string> candidates;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find(separator, start), path.size());
        if (end > start) {
            candidates.push_back(path.substr(start, end - start) + "/" + name);
        }
        start = end + 1;
    }
    return candidates;
}

} // namespace check
