// How a hand-in was taken in before it was judged: the folder as it was given, a folder inside
// it, or the programs' files taken out of a zip; and why a zip was not opened.
#pragma once

#include <string>

namespace check {

enum class Refusal {
    none,
    no_support, // this checker was built without zip support
    unreadable, // not a zip, or a damaged one
    too_large,  // the archive, a file in it, or all it would unpack, past its bound
    too_many,   // more files than a hand-in holds
    packed,     // unpacks to many times its size: a zip bomb
    leaves,     // a path that leaves the folder: absolute, or through ..
    link,       // a symbolic or hard link
    special,    // a device, a pipe or a socket
    twice,      // a path in it twice: which copy is the hand-in depends on the tool that unzips
    slow,       // it took longer to read than a hand-in may
    count_,
};

struct Taken {
    std::string inner;   // the folder inside that was judged in its place ("entrega")
    std::string archive; // the zip its programs were taken from, inside the folder judged
    int archive_files = 0;
    Refusal refused = Refusal::none;
    std::string refused_entry; // the file in the zip that it was refused for
};

} // namespace check
