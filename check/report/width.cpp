#include "report/width.h"

#ifdef FIRST_STEPS_UTF8PROC
#include <utf8proc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace check {
namespace {

// A character, or a colour escape, from a place in a text: its bytes and its columns.
struct Piece {
    std::size_t bytes = 1;
    std::size_t columns = 1;
};

Piece escape_at(std::string_view text, std::size_t at)
{
    std::size_t end = at + 2;
    while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) {
        ++end;
    }
    return {std::min(end + 1, text.size()) - at, 0};
}

Piece piece_at(std::string_view text, std::size_t at)
{
    if (text[at] == '\033' && at + 1 < text.size() && text[at + 1] == '[') {
        return escape_at(text, at);
    }
#ifdef FIRST_STEPS_UTF8PROC
    utf8proc_int32_t code = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): utf8proc reads bytes
    const auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(text.data() + at);
    utf8proc_ssize_t length =
        utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - at), &code);
    if (length <= 0) {
        return {1, 1}; // not UTF-8: a byte, as a terminal shows one
    }
    return {static_cast<std::size_t>(length),
            static_cast<std::size_t>(std::max(0, utf8proc_charwidth(code)))};
#else
    std::size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return {length, 1};
#endif
}

// The longest start of a word that takes at most `room` columns, but one character at least.
std::size_t fitting(std::string_view word, std::size_t room)
{
    std::size_t bytes = 0;
    std::size_t columns = 0;
    while (bytes < word.size()) {
        Piece piece = piece_at(word, bytes);
        if (bytes > 0 && columns + piece.columns > room) {
            break;
        }
        bytes += piece.bytes;
        columns += piece.columns;
    }
    return bytes;
}

// Fills parts of a line word by word, and starts the next part where a word does not fit.
class Filler {
  public:
    Filler(std::size_t columns, std::size_t indent) : columns_(columns), indent_(indent) {}

    void add(std::string_view blanks, std::string_view word)
    {
        std::size_t columns = width(word);
        if (has_word_ && used_ + blanks.size() + columns > columns_) {
            next();
        } else {
            part_ += blanks;
            used_ += blanks.size();
        }
        while (used_ + columns > columns_) {
            std::size_t room = columns_ > used_ ? columns_ - used_ : 0;
            std::size_t bytes = fitting(word, room);
            part_ += word.substr(0, bytes);
            word.remove_prefix(bytes);
            has_word_ = true;
            next();
            columns = width(word);
        }
        part_ += word;
        used_ += columns;
        has_word_ = true;
    }

    std::string done()
    {
        next();
        return std::move(text_);
    }

  private:
    void next()
    {
        part_.erase(part_.find_last_not_of(' ') + 1);
        text_ += part_ + "\n";
        part_.assign(indent_, ' ');
        used_ = indent_;
        has_word_ = false;
    }

    std::size_t columns_;
    std::size_t indent_;
    std::string text_;
    std::string part_;
    std::size_t used_ = 0;
    bool has_word_ = false;
};

std::string tabs_expanded(std::string_view line)
{
    std::string text;
    for (std::size_t at = line.find('\t'); at != std::string_view::npos; at = line.find('\t')) {
        text += line.substr(0, at);
        text += std::string(8 - width(text) % 8, ' ');
        line.remove_prefix(at + 1);
    }
    return text + std::string(line);
}

} // namespace

bool unicode_widths()
{
#ifdef FIRST_STEPS_UTF8PROC
    return true;
#else
    return false;
#endif
}

std::string composed(std::string_view text)
{
#ifdef FIRST_STEPS_UTF8PROC
    utf8proc_uint8_t *result = nullptr;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): utf8proc reads bytes
    const auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(text.data());
    utf8proc_ssize_t length =
        utf8proc_map(bytes, static_cast<utf8proc_ssize_t>(text.size()), &result,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    std::unique_ptr<utf8proc_uint8_t, void (*)(void *)> owned(result, std::free);
    if (length < 0) {
        return std::string(text);
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): and writes them
    return {reinterpret_cast<const char *>(owned.get()), static_cast<std::size_t>(length)};
#else
    return std::string(text);
#endif
}

std::size_t width(std::string_view text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        Piece piece = piece_at(text, at);
        at += piece.bytes;
        columns += piece.columns;
    }
    return columns;
}

std::string wrapped_line(std::string_view line, std::size_t columns, std::size_t indent)
{
    Filler filler(std::max<std::size_t>(columns, 2), std::min(indent, columns / 2));
    for (std::size_t at = 0; at < line.size();) {
        std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break; // blanks at the end are not shown
        }
        std::size_t end = std::min(line.find(' ', start), line.size());
        filler.add(line.substr(at, start - at), line.substr(start, end - start));
        at = end;
    }
    return filler.done();
}

std::string wrapped(std::string_view text, std::size_t columns)
{
    std::string lines;
    while (!text.empty()) {
        std::size_t end = std::min(text.find('\n'), text.size());
        std::string line = tabs_expanded(text.substr(0, end));
        lines += wrapped_line(line, columns, std::min(line.find_first_not_of(' '), line.size()));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

} // namespace check
