#include "compile/copy.h"

#include "compile/sha256.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

namespace check {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t piece_size = std::size_t{1} << 20;

int error_or(int fallback)
{
    return errno != 0 ? errno : fallback;
}

} // namespace

int copy_part(std::istream &in, const std::string &to, std::uint64_t size, Sha256 *hash)
{
    errno = 0;
    std::ofstream out(fs::u8path(to), std::ios::binary | std::ios::trunc);
    if (!out) {
        return error_or(EIO);
    }
    std::vector<char> piece(piece_size);
    while (size > 0) {
        auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(size, piece.size()));
        if (!in.read(piece.data(), want)) {
            return -1;
        }
        if (hash != nullptr) {
            hash->add(std::string_view(piece.data(), static_cast<std::size_t>(want)));
        }
        errno = 0;
        if (!out.write(piece.data(), want)) {
            return error_or(EIO);
        }
        size -= static_cast<std::uint64_t>(want);
    }
    errno = 0;
    out.close();
    return out.fail() ? error_or(EIO) : 0;
}

int append_file(const std::string &from, std::ostream &out, Sha256 &hash)
{
    errno = 0;
    std::ifstream in(fs::u8path(from), std::ios::binary);
    if (!in) {
        return error_or(EIO);
    }
    std::vector<char> piece(piece_size);
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        std::streamsize got = in.gcount();
        hash.add(std::string_view(piece.data(), static_cast<std::size_t>(got)));
        errno = 0;
        if (!out.write(piece.data(), got)) {
            return error_or(EIO);
        }
    }
    return in.bad() ? error_or(EIO) : 0;
}

int copy_file(const std::string &from, const std::string &to)
{
    std::error_code error;
    fs::copy_file(fs::u8path(from), fs::u8path(to), fs::copy_options::overwrite_existing, error);
    return error.value();
}

} // namespace check
