#include "intake/intake.h"

#include "intake/names.h"
#include "intake/order.h"
#include "intake/unzip.h"
#include "judge/folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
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

std::string inside(const std::string &parent, const std::string &entry)
{
    std::string path = parent;
    path.append("/").append(entry);
    return path;
}

// Why a name with "_assignsubmission_" is not taken for a hand-in.
Untaken untaken_moodle(const std::string &name)
{
    return not_moodle(name) == NotMoodle::twice ? Untaken::twice : Untaken::not_moodle;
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

// A folder's entries but litter, in order: its folders, its zips, its other files, and its links.
struct Listing {
    std::vector<std::string> folders, zips, files, links;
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
        if (is_litter(name)) {
            continue;
        }
        if (fs::is_symlink(status)) {
            listing.links.push_back(name);
        } else if (fs::is_directory(status)) {
            listing.folders.push_back(name);
        } else if (fs::is_regular_file(status)) {
            (is_zip_name(name) ? listing.zips : listing.files).push_back(name);
        }
    }
    for (auto *names : {&listing.folders, &listing.zips, &listing.files, &listing.links}) {
        std::sort(names->begin(), names->end(), read_before);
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

// The text of Moodle's online text, as one plain line: its tags dropped, its blanks and the
// few entities an editor writes made plain, and no more of it than a note holds.
std::string online_text(const std::string &file)
{
    constexpr std::size_t read_most = 64 << 10;
    constexpr std::size_t kept_most = 200;
    std::ifstream in(fs::u8path(file), std::ios::binary);
    std::string html(read_most, '\0');
    in.read(html.data(), static_cast<std::streamsize>(html.size()));
    html.resize(static_cast<std::size_t>(in.gcount()));
    std::string text;
    bool in_tag = false;
    for (std::size_t i = 0; i < html.size() && text.size() < kept_most; ++i) {
        char c = html[i];
        if (c == '<' || c == '>') {
            in_tag = c == '<';
            c = ' ';
        } else if (in_tag) {
            continue;
        }
        for (auto [entity, plain] : {std::pair{"&nbsp;", ' '},
                                     {"&amp;", '&'},
                                     {"&lt;", '<'},
                                     {"&gt;", '>'},
                                     {"&quot;", '"'},
                                     {"&#39;", '\''}}) {
            if (html.compare(i, std::strlen(entity), entity) == 0) {
                c = plain;
                i += std::strlen(entity) - 1;
            }
        }
        bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank || (!text.empty() && text.back() != ' ')) {
            text += blank ? ' ' : c;
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// One student's parts of a Moodle download, gathered by the student's id.
struct Student {
    PlatformName who;
    std::string files;                                     // the file plugin's folder
    std::vector<std::pair<std::string, std::string>> flat; // its files, flat: path, own name
    std::string online;                                    // the online text's file
    std::string online_given;                              // its folder, as given
};

Student &student(std::vector<Student> &students, const PlatformName &who)
{
    auto same = std::find_if(students.begin(), students.end(),
                             [&](const Student &one) { return one.who.id == who.id; });
    if (same == students.end()) {
        same = students.insert(students.end(), Student{who, "", {}, "", ""});
    }
    if (who.plugin == "file") {
        same->who.display = who.display; // the file plugin's name is the one shown
    }
    return *same;
}

// Takes a Moodle folder: the file plugin's as the student's hand-in, the online text's as a
// note beside it; any other plugin's is named as not taken.
void take_moodle_folder(const std::string &path, const PlatformName &who,
                        std::vector<Student> &students, Intake &intake)
{
    if (who.plugin == "file") {
        student(students, who).files = path;
    } else if (who.plugin == "onlinetext") {
        Student &one = student(students, who);
        one.online_given = path;
        one.online = path + "/onlinetext.html";
    } else {
        intake.skipped.push_back({path, Untaken::plugin, who.plugin});
    }
}

// The files of one student in a flat download, under their own names, in a folder of their own.
void gather(HandIn &hand_in, const std::vector<std::pair<std::string, std::string>> &files,
            Intake &intake)
{
    TempFolder *into = temporary(intake);
    hand_in.folder = into->path();
    for (const auto &[file, name] : files) {
        std::error_code error;
        if (!into->path().empty() && fs::file_size(fs::u8path(file), error) <= copied_most &&
            !error) {
            fs::copy_file(fs::u8path(file), fs::u8path(into->path() + "/" + name), error);
        }
    }
}

// A hand-in for each student: the file plugin's folder, or its files gathered; a student who
// typed only an online text is judged on an empty folder, as having handed in no program.
void hand_in_students(const std::string &given, const std::vector<Student> &students,
                      Intake &intake)
{
    std::vector<HandIn> found;
    for (const Student &one : students) {
        HandIn hand_in{one.files, one.files, one.who.id, one.who.display, "", {}};
        if (one.files.empty()) {
            hand_in.given =
                !one.flat.empty() || one.online_given.empty()
                    ? given + "/" + one.who.display + "_" + one.who.id + "_assignsubmission_file"
                    : one.online_given;
            gather(hand_in, one.flat, intake);
        }
        hand_in.online_text = one.online.empty() ? "" : online_text(one.online);
        found.push_back(std::move(hand_in));
    }
    std::sort(found.begin(), found.end(), [](const HandIn &a, const HandIn &b) {
        return a.display_name != b.display_name ? read_before(a.display_name, b.display_name)
                                                : a.participant_id < b.participant_id;
    });
    for (HandIn &hand_in : found) {
        intake.hand_ins.push_back(std::move(hand_in));
    }
}

// Whether a name is one of Moodle's: a folder in a download, or a file of its flat form.
bool in_moodle_form(const std::string &name)
{
    return name.find("_assignsubmission_") != std::string::npos;
}

// A folder that holds Moodle's download, as folders or flat: a hand-in for each student in it,
// and every folder not taken named with why.
bool spread_moodle(const std::string &given, Intake &intake)
{
    if (holds_program(given)) {
        return false;
    }
    Listing listing = list(given);
    listing.files.insert(listing.files.end(), listing.zips.begin(), listing.zips.end());
    bool moodle = std::any_of(listing.folders.begin(), listing.folders.end(), in_moodle_form) ||
                  std::any_of(listing.files.begin(), listing.files.end(), in_moodle_form);
    if (!moodle) {
        return false;
    }
    std::vector<Student> students;
    for (const std::string &folder : listing.folders) {
        std::string path = inside(given, folder);
        PlatformName who;
        if (moodle_name(folder, who) && who.rest.empty()) {
            take_moodle_folder(path, who, students, intake);
        } else {
            intake.skipped.push_back({path, untaken_moodle(folder), ""});
        }
    }
    for (const std::string &link : listing.links) {
        intake.skipped.push_back({inside(given, link), Untaken::link, ""});
    }
    // Flat: each file named for its student and plugin.
    for (const std::string &file : listing.files) {
        PlatformName who;
        if (!moodle_name(file, who) || who.rest.empty() || is_litter(who.rest)) {
            continue;
        }
        std::string path = inside(given, file);
        if (who.plugin == "file") {
            student(students, who).flat.emplace_back(path, who.rest);
        } else if (who.plugin == "onlinetext") {
            student(students, who).online = path;
        }
    }
    hand_in_students(given, students, intake);
    intake.spread = true;
    return true;
}

// A class's folder, as it was downloaded: a folder that holds no source but two folders or
// more gives a hand-in for each, as naming them all would.
bool spread_class(const std::string &given, Intake &intake, std::vector<std::size_t> &plain)
{
    if (holds_program(given) || holds_near_name(given)) {
        return false;
    }
    Listing listing = list(given);
    if (listing.folders.size() < 2) {
        return false;
    }
    for (const std::string &folder : listing.folders) {
        std::string path = inside(given, folder);
        plain.push_back(intake.hand_ins.size());
        intake.hand_ins.push_back({path, path, "", "", "", {}});
    }
    for (const std::string &link : listing.links) {
        intake.skipped.push_back({inside(given, link), Untaken::link, ""});
    }
    listing.files.insert(listing.files.end(), listing.zips.begin(), listing.zips.end());
    for (const std::string &file : listing.files) {
        intake.skipped.push_back({inside(given, file), Untaken::file, ""});
    }
    intake.spread = true;
    return true;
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

bool is_link(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back(); // else the link's target is what is asked about
    }
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(fs::u8path(path), error));
}

} // namespace

namespace {

// One folder given: skipped with why, taken as a class's, or as one hand-in.
void take_given(const std::string &folder, bool as_class, Intake &intake,
                std::vector<std::size_t> &plain, std::vector<Student> &moodle)
{
    std::string name = base_name(folder);
    std::error_code error;
    fs::file_status status = fs::status(fs::u8path(folder), error);
    bool is_folder = fs::is_directory(status);
    if (as_class && (name == "__MACOSX" || (is_litter(name) && is_folder))) {
        return;
    }
    if (is_link(folder) || (as_class && fs::exists(status) && !is_folder)) {
        intake.skipped.push_back({folder, is_link(folder) ? Untaken::link : Untaken::file, ""});
        return;
    }
    if (is_folder && (spread_moodle(folder, intake) || spread_class(folder, intake, plain))) {
        return;
    }
    PlatformName who;
    if (moodle_name(name, who) && who.rest.empty()) {
        take_moodle_folder(folder, who, moodle, intake);
    } else if (in_moodle_form(name)) {
        intake.skipped.push_back({folder, untaken_moodle(name), ""});
    } else {
        plain.push_back(intake.hand_ins.size());
        intake.hand_ins.push_back({folder, folder, "", "", "", {}});
    }
}

} // namespace

Intake take_in(const std::vector<std::string> &given, const std::vector<std::string> &reports,
               bool as_class)
{
    Intake intake;
    std::vector<std::size_t> plain; // folders that no platform named
    std::vector<Student> moodle;    // Moodle's folders, given one by one
    for (const std::string &folder : given) {
        if (std::none_of(reports.begin(), reports.end(), [&](const std::string &report) {
                return same_file(folder, report); // this run's own report, perhaps last week's
            })) {
            take_given(folder, as_class, intake, plain, moodle);
        }
    }
    name_clones(intake.hand_ins, plain);
    if (!moodle.empty()) {
        std::vector<HandIn> others = std::move(intake.hand_ins);
        intake.hand_ins.clear();
        hand_in_students(".", moodle, intake);
        intake.hand_ins.insert(intake.hand_ins.end(), others.begin(), others.end());
    }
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
    result.online_text = hand_in.online_text;
    result.taken = hand_in.taken;
}

void name_like(const FolderResult &named, FolderResult &result)
{
    result.folder = named.folder;
    result.participant_id = named.participant_id;
    result.display_name = named.display_name;
    result.online_text = named.online_text;
    result.taken = named.taken;
    result.identical_to = named.identical_to;
    result.identical_set = named.identical_set;
}

} // namespace check
