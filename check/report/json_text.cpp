#include "report/json_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace check {
namespace {

// How long a UTF-8 sequence that starts with this byte is; 0 for one that cannot start one.
std::size_t lead_length(unsigned char byte)
{
    return byte < 0x80                    ? 1
           : byte >= 0xC2 && byte <= 0xDF ? 2
           : byte >= 0xE0 && byte <= 0xEF ? 3
           : byte >= 0xF0 && byte <= 0xF4 ? 4
                                          : 0;
}

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t sequence(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = lead_length(byte);
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    auto second = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
    bool overlong = (byte == 0xE0 && second < 0xA0) || (byte == 0xF0 && second < 0x90);
    bool surrogate = byte == 0xED && second >= 0xA0;
    bool too_high = byte == 0xF4 && second >= 0x90;
    return overlong || surrogate || too_high ? 0 : length;
}

std::string escaped(unsigned char byte)
{
    switch (byte) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", byte);
    return text;
}

} // namespace

std::string json_string(std::string_view text)
{
    std::string written = "\"";
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = sequence(text, i);
        if (length == 0) {
            written += "\xEF\xBF\xBD";
            ++i;
        } else if (length == 1 && (byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\')) {
            written += escaped(byte);
            ++i;
        } else {
            written += text.substr(i, length);
            i += length;
        }
    }
    return written + "\"";
}

std::string json_number(double value)
{
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string written = text;
    written.erase(written.find_last_not_of('0') + 1);
    if (written.back() == '.') {
        written.pop_back();
    }
    return written == "-0" ? "0" : written;
}

std::string json_number(long long value)
{
    return std::to_string(value);
}

std::string json_bool(bool value)
{
    return value ? "true" : "false";
}

std::string json_object(const std::vector<Member> &members)
{
    std::string written = "{";
    for (const auto &[name, value] : members) {
        written += (written.size() > 1 ? ", " : "") + json_string(name) + ": " + value;
    }
    return written + "}";
}

std::string json_object(std::initializer_list<Member> members)
{
    return json_object(std::vector<Member>(members));
}

std::string json_array(const std::vector<std::string> &values)
{
    std::string written = "[";
    for (const std::string &value : values) {
        written += (written.size() > 1 ? ", " : "") + value;
    }
    return written + "]";
}

std::string json_strings(const std::vector<std::string> &texts)
{
    std::vector<std::string> values(texts.size());
    std::transform(texts.begin(), texts.end(), values.begin(),
                   [](const std::string &text) { return json_string(text); });
    return json_array(values);
}

} // namespace check
