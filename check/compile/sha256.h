// SHA-256 (FIPS 180-4), for the names and the checks of the compile cache's entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace check {

class Sha256 {
  public:
    Sha256();
    Sha256 &add(std::string_view bytes);
    // The digest of all that was added, as 64 small hexadecimal digits; or as its 32 bytes.
    std::string hex();
    std::string bytes();

  private:
    void block(const char *data);
    std::array<std::uint32_t, 8> state_;
    std::array<char, 64> pending_{};
    std::size_t pending_size_ = 0;
    std::uint64_t total_ = 0; // in bytes
};

} // namespace check
