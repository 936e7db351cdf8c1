// The words' helpers: the language a locale asks for, the system's reasons, and filling in a
// sentence's {1}, {2}...
#include "words/words.h"

#include "system/platform.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace check {

const Words &words_for_locale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).substr(0, 2) == "pt" ? portuguese : english;
        }
    }
    return user_language_is_portuguese() ? portuguese : english;
}

std::string reason(const Words &words, int error)
{
    const char *text = words.reason(error);
    return text != nullptr ? text : std::strerror(error);
}

std::string signal_name(const Words &words, int signal)
{
    const char *text = words.signal(signal);
    return text != nullptr ? text : "";
}

std::string exception_name(const Words &words, std::uint32_t code)
{
    const char *text = words.exception(code);
    return text != nullptr ? text : "";
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::vector<std::string_view> list(values);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t n = i + 2 < pattern.size() ? static_cast<std::size_t>(pattern[i + 1] - '1') : 9;
        if (pattern[i] == '{' && n < list.size() && pattern[i + 2] == '}') {
            text += list[n];
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace check
