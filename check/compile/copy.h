// A built program copied file to file in pieces, never held whole in memory: it may be as large
// as a learner's data section makes it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace check {

class Sha256;

// Writes the next `size` bytes of `in` to the file `to`, made anew, adding each to `hash` when
// there is one. Returns 0, or the errno of the write that failed, or -1 when `in` held fewer.
int copy_part(std::istream &in, const std::string &to, std::uint64_t size, Sha256 *hash);

// Appends the whole file `from` to `out`, adding it to `hash`; the errno of what failed, or 0.
int append_file(const std::string &from, std::ostream &out, Sha256 &hash);

// Copies the file `from` to `to`, made anew; the errno of what failed, or 0.
int copy_file(const std::string &from, const std::string &to);

} // namespace check
