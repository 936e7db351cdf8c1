// What the platforms' names say: Moodle's "Full Name_ID_assignsubmission_file" (a folder since
// 4.1; "..._file_" before it) and "Full Name_ID_assignsubmission_file_profile.cpp" (its flat
// form), each for a plugin ("file", "onlinetext"); GitHub Classroom's "assignment-username"
// clones; and the files that no hand-in is made of.
#pragma once

#include <string>
#include <vector>

namespace check {

struct PlatformName {
    std::string display; // the student's name, as the platform shows it
    std::string id;      // the platform's id for the student
    std::string plugin;  // the submission plugin that took it: "file", "onlinetext"
    std::string rest;    // after the plugin: empty for a folder, the file's own name else
};

// Whether `name` is one of Moodle's, and what it says.
bool moodle_name(const std::string &name, PlatformName &said);

// Why a name that holds Moodle's "_assignsubmission_" is not one of its hand-ins' names.
enum class NotMoodle { none, no_id, twice };
NotMoodle not_moodle(const std::string &name);

// The length of the "assignment-" that every clone's name starts with; 0 when they do not share
// one, or are fewer than two.
std::size_t classroom_prefix(const std::vector<std::string> &names);

// A file or folder that a system or an editor leaves beside the work: __MACOSX, a dot file, a
// backup (profile.cpp~, #profile.cpp#, profile.cpp.bak), Thumbs.db, desktop.ini.
bool is_litter(const std::string &name);

// Whether the name ends with .zip, in any letters' case.
bool is_zip_name(const std::string &name);

} // namespace check
