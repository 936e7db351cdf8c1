// Hand-ins whose sources are the same bytes: a teacher would want to know.
#include "intake/intake.h"

#include "judge/lesson.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace check {
namespace {

// The folder's sources, each after its name and size; empty when it holds none.
std::string sources_of(const std::string &folder, const FolderResult &result)
{
    std::string all;
    for (const ProgramResult &program : result.programs) {
        if (program.found != Found::source || program.refused_size != 0 ||
            program.unreadable != 0) {
            continue; // one refused as too large may be gigabytes, sparse
        }
        std::ifstream in(std::filesystem::u8path(folder + "/" + program.program + ".cpp"),
                         std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        all += std::string(program.program) + '\0' + std::to_string(text.size()) + '\0' + text;
    }
    return all;
}

} // namespace

void mark_identical(std::vector<FolderResult> &results, const std::vector<HandIn> &hand_ins)
{
    std::map<std::string, std::vector<std::size_t>> alike;
    for (std::size_t i = 0; i < results.size() && i < hand_ins.size(); ++i) {
        std::string sources = sources_of(hand_ins[i].folder, results[i]);
        if (!sources.empty()) {
            alike[sources].push_back(i);
        }
    }
    for (const auto &[sources, folders] : alike) {
        for (std::size_t n = 0; folders.size() > 1 && n < folders.size(); ++n) {
            // Each is named beside the first of the others, so that both rows say it.
            std::size_t other = folders[n == 0 ? 1 : 0];
            results[folders[n]].identical_to = shown_name(results[other]);
            results[folders[n]].identical_set = folders.front() + 1;
        }
    }
}

} // namespace check
