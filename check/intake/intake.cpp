#include "intake/intake.h"

#include "intake/names.h"
#include "intake/unzip.h"
#include "judge/folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace check {
namespace {

namespace fs = std::filesystem;

constexpr int deepest = 4;                          // folders inside folders, looked into
constexpr std::uintmax_t copied_most = 64ULL << 20; // a file of a flat download, copied

std::string base_name(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    return fs::u8path(path).filename().u8string();
}

bool same_file(const std::string &a, const std::string &b)
{
    std::error_code error;
    fs::path one = fs::weakly_canonical(fs::u8path(a), error);
    fs::path other = error ? fs::path() : fs::weakly_canonical(fs::u8path(b), error);
    return !error && one == other;
}

bool holds_program(const std::string &folder)
{
    return std::any_of(std::begin(programs), std::end(programs), [&](const Program &p) {
        return found_in(folder, p.name) != Found::nothing;
    });
}

// A folder's entries but litter, in order: its folders, its zips, and its other files.
struct Listing {
    std::vector<std::string> folders, zips, files;
};

Listing list(const std::string &folder)
{
    Listing listing;
    std::error_code error;
    for (fs::directory_iterator at(fs::u8path(folder), error);
         !error && at != fs::directory_iterator(); at.increment(error)) {
        std::string name = at->path().filename().u8string();
        std::error_code ignored;
        fs::file_status status = at->symlink_status(ignored);
        if (is_litter(name) || fs::is_symlink(status)) {
            continue;
        }
        if (fs::is_directory(status)) {
            listing.folders.push_back(name);
        } else if (fs::is_regular_file(status)) {
            (is_zip_name(name) ? listing.zips : listing.files).push_back(name);
        }
    }
    for (auto *names : {&listing.folders, &listing.zips, &listing.files}) {
        std::sort(names->begin(), names->end());
    }
    return listing;
}

TempFolder *temporary(Intake &intake)
{
    intake.temporaries.push_back(std::make_unique<TempFolder>());
    return intake.temporaries.back().get();
}

// Down the one folder each holds, or into the one zip, while no program is there.
void settle(HandIn &hand_in, Intake &intake)
{
    for (int depth = 0; depth < deepest && !holds_program(hand_in.folder); ++depth) {
        Listing listing = list(hand_in.folder);
        if (listing.folders.size() + listing.zips.size() != 1) {
            return;
        }
        std::string inner = hand_in.taken.inner.empty() ? "" : hand_in.taken.inner + "/";
        if (listing.folders.size() == 1) {
            hand_in.taken.inner = inner + listing.folders.front();
            hand_in.folder += "/" + listing.folders.front();
            continue;
        }
        std::string zip = hand_in.folder + "/" + listing.zips.front();
        hand_in.taken.archive = inner + listing.zips.front();
        TempFolder *into = temporary(intake);
        if (into->path().empty()) {
            hand_in.taken.refused = Refusal::unreadable;
            return;
        }
        hand_in.folder = into->path();
        open_zip(zip, into->path(), hand_in.taken);
        return;
    }
}

// The files of one student in a flat download, under their own names, in a folder of their own.
HandIn gathered(const std::string &given, const PlatformName &who,
                const std::vector<std::pair<std::string, std::string>> &files, Intake &intake)
{
    HandIn hand_in;
    hand_in.given = given + "/" + who.display + "_" + who.id + "_assignsubmission_file_";
    hand_in.participant_id = who.id;
    hand_in.display_name = who.display;
    TempFolder *into = temporary(intake);
    hand_in.folder = into->path();
    for (const auto &[file, name] : files) {
        std::error_code error;
        if (!into->path().empty() && fs::file_size(fs::u8path(file), error) <= copied_most &&
            !error) {
            fs::copy_file(fs::u8path(file), fs::u8path(into->path() + "/" + name), error);
        }
    }
    return hand_in;
}

// A folder that holds Moodle's download, as folders or flat: a hand-in for each student in it.
bool spread_moodle(const std::string &given, Intake &intake)
{
    if (holds_program(given)) {
        return false;
    }
    Listing listing = list(given);
    std::vector<HandIn> found;
    for (const std::string &folder : listing.folders) {
        PlatformName who;
        if (moodle_name(folder, who) && who.rest.empty()) {
            std::string path = given;
            path.append("/").append(folder);
            found.push_back({path, path, who.id, who.display, {}});
        }
    }
    // Flat: each file named for its student, gathered by the student's id.
    std::vector<std::pair<PlatformName, std::vector<std::pair<std::string, std::string>>>> flat;
    listing.files.insert(listing.files.end(), listing.zips.begin(), listing.zips.end());
    for (const std::string &file : listing.files) {
        PlatformName who;
        if (!moodle_name(file, who) || who.rest.empty() || is_litter(who.rest)) {
            continue;
        }
        auto same = std::find_if(flat.begin(), flat.end(),
                                 [&](const auto &student) { return student.first.id == who.id; });
        if (same == flat.end()) {
            same = flat.insert(flat.end(), {who, {}});
        }
        std::string path = given;
        same->second.emplace_back(path.append("/").append(file), who.rest);
    }
    for (const auto &[who, files] : flat) {
        found.push_back(gathered(given, who, files, intake));
    }
    std::sort(found.begin(), found.end(), [](const HandIn &a, const HandIn &b) {
        return a.display_name != b.display_name ? a.display_name < b.display_name
                                                : a.participant_id < b.participant_id;
    });
    for (HandIn &hand_in : found) {
        intake.hand_ins.push_back(std::move(hand_in));
    }
    intake.spread = intake.spread || !found.empty();
    return !found.empty();
}

// Clones that all hold a repository and share an "assignment-" are named by what follows it.
void name_clones(std::vector<HandIn> &hand_ins, const std::vector<std::size_t> &plain)
{
    std::vector<std::string> names;
    for (std::size_t i : plain) {
        std::error_code error;
        if (!fs::exists(fs::u8path(hand_ins[i].given + "/.git"), error)) {
            return;
        }
        names.push_back(base_name(hand_ins[i].given));
    }
    std::size_t prefix = classroom_prefix(names);
    for (std::size_t n = 0; prefix > 0 && n < plain.size(); ++n) {
        HandIn &hand_in = hand_ins[plain[n]];
        hand_in.display_name = names[n].substr(prefix);
        hand_in.participant_id = hand_in.display_name;
    }
}

} // namespace

Intake take_in(const std::vector<std::string> &given, const std::vector<std::string> &reports,
               bool as_class)
{
    Intake intake;
    std::vector<std::size_t> plain; // folders that no platform named
    for (const std::string &folder : given) {
        if (std::any_of(reports.begin(), reports.end(),
                        [&](const std::string &report) { return same_file(folder, report); })) {
            continue; // this run's own report, perhaps last week's too
        }
        std::string name = base_name(folder);
        std::error_code error;
        fs::file_status status = fs::status(fs::u8path(folder), error);
        bool is_folder = fs::is_directory(status);
        if (as_class && (name == "__MACOSX" || (is_litter(name) && is_folder))) {
            continue;
        }
        if (as_class && fs::exists(status) && !is_folder) {
            intake.skipped.push_back(folder);
            continue;
        }
        if (is_folder && spread_moodle(folder, intake)) {
            continue;
        }
        HandIn hand_in{folder, folder, "", "", {}};
        PlatformName who;
        if (moodle_name(name, who) && who.rest.empty()) {
            hand_in.participant_id = who.id;
            hand_in.display_name = who.display;
        } else {
            plain.push_back(intake.hand_ins.size());
        }
        intake.hand_ins.push_back(std::move(hand_in));
    }
    name_clones(intake.hand_ins, plain);
    for (HandIn &hand_in : intake.hand_ins) {
        std::error_code error;
        if (fs::is_directory(fs::u8path(hand_in.folder), error)) {
            settle(hand_in, intake);
        }
    }
    return intake;
}

void name_result(const HandIn &hand_in, FolderResult &result)
{
    result.folder = hand_in.given;
    result.participant_id = hand_in.participant_id;
    result.display_name = hand_in.display_name;
    result.taken = hand_in.taken;
}

} // namespace check
