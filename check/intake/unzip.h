// Takes the four programs' sources out of a zip a learner handed in, and nothing else: never a
// path that leaves the folder, a link or a device, nor a path it holds twice, and within bounds
// on its files, its size, how much it unpacks to and how long it takes to read, so that a zip
// bomb is refused with its reason, not a full disk nor a long wait.
#pragma once

#include "result/taken.h"

#include <cstddef>
#include <string>

namespace check {

struct ZipBounds {
    unsigned long long archive_bytes = 64ULL << 20; // the zip itself
    int files = 10000;
    unsigned long long file_bytes = 1ULL << 20; // each source taken out
    unsigned long long unpacked = 256ULL << 20; // all it says it holds
    double ratio = 100;                         // unpacked to packed, past 1 MiB
    double seconds = 5; // to read it all: a damaged zip can make a reader search it at length
};

// Whether this checker was built with libarchive.
bool opens_zips();

// Writes each program's source found in `zip` (the one nearest its top, for a name found twice)
// into the folder `into`, as <program>.cpp. Sets `taken.refused` and writes nothing when it
// refuses the zip.
void open_zip(const std::string &zip, const std::string &into, Taken &taken,
              const ZipBounds &bounds = {});

} // namespace check
