#include "intake/order.h"

#ifdef FIRST_STEPS_UTF8PROC
#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#endif

namespace check {
namespace {

#ifndef FIRST_STEPS_UTF8PROC
// Latin-1's letters U+00C0 to U+00FF without their marks, lower case; '*' for × and ÷, which
// stay as they are.
constexpr std::string_view latin1[] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "*", "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "*", "o", "u", "u", "u", "u", "y", "th", "y"};

// Without utf8proc: ASCII's and Latin-1's letters folded, combining marks dropped, the rest kept.
std::string small_fold(std::string_view name)
{
    std::string kept;
    for (std::size_t at = 0; at < name.size(); ++at) {
        auto byte = static_cast<unsigned char>(name[at]);
        auto next = at + 1 < name.size() ? static_cast<unsigned char>(name[at + 1]) : 0U;
        unsigned point = ((byte & 0x1FU) << 6U) | (next & 0x3FU);
        if ((byte == 0xC3 || (byte >= 0xCC && byte <= 0xCD)) && (next & 0xC0U) == 0x80) {
            ++at;
            if (point >= 0xC0 && point <= 0xFF && latin1[point - 0xC0] != "*") {
                kept += latin1[point - 0xC0];
            } else if (point < 0x300 || point > 0x36F) { // else a combining mark, dropped
                kept += name.substr(at - 1, 2);
            }
        } else {
            kept += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
        }
    }
    return kept;
}
#endif

} // namespace

std::string folded_name(std::string_view name)
{
#ifdef FIRST_STEPS_UTF8PROC
    utf8proc_uint8_t *result = nullptr;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): utf8proc reads bytes
    const auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(name.data());
    utf8proc_ssize_t length =
        utf8proc_map(bytes, static_cast<utf8proc_ssize_t>(name.size()), &result,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE |
                                                    UTF8PROC_STRIPMARK | UTF8PROC_CASEFOLD));
    std::unique_ptr<utf8proc_uint8_t, void (*)(void *)> owned(result, std::free);
    if (length < 0) { // not UTF-8: its bytes as they are
        return std::string(name);
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): and writes them
    return {reinterpret_cast<const char *>(owned.get()), static_cast<std::size_t>(length)};
#else
    return small_fold(name);
#endif
}

bool read_before(const std::string &a, const std::string &b)
{
    std::string first = folded_name(a);
    std::string second = folded_name(b);
    return first != second ? first < second : a < b;
}

} // namespace check
