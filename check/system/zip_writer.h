// A zip of files made in memory, written by libarchive where the build has it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace check {

// Whether this build can write a zip at all: it was built with libarchive.
bool zip_available();

// The files, each a path inside the zip and its bytes, with `date` (seconds since 1970) as
// their time, so that the same run writes the same bytes. Empty on success, else why not.
std::string write_zip(const std::string &path,
                      const std::vector<std::pair<std::string, std::string>> &files,
                      long long date);

} // namespace check
