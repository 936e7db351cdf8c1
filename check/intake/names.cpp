#include "intake/names.h"

#include <algorithm>

namespace check {
namespace {

constexpr std::string_view suffix = "_assignsubmission_";

bool digits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

} // namespace

bool moodle_name(const std::string &name, PlatformName &said)
{
    std::size_t at = name.find(suffix);
    if (at == std::string::npos || not_moodle(name) != NotMoodle::none) {
        return false;
    }
    std::string_view before = std::string_view(name).substr(0, at);
    std::size_t id_at = before.rfind('_');
    // The plugin that took the hand-in, then, in the flat form, the file's own name; a folder's
    // name ends at the plugin since Moodle 4.1, and with an underscore after it before.
    std::string_view after = std::string_view(name).substr(at + suffix.size());
    std::size_t plugin_end = std::min(after.find('_'), after.size());
    if (plugin_end == 0) {
        return false;
    }
    said.display = std::string(before.substr(0, id_at));
    said.id = std::string(before.substr(id_at + 1));
    said.plugin = std::string(after.substr(0, plugin_end));
    said.rest = plugin_end < after.size() ? std::string(after.substr(plugin_end + 1)) : "";
    return true;
}

NotMoodle not_moodle(const std::string &name)
{
    std::size_t at = name.find(suffix);
    if (at == std::string::npos) {
        return NotMoodle::none;
    }
    if (name.find(suffix, at + 1) != std::string::npos) {
        return NotMoodle::twice;
    }
    std::string_view before = std::string_view(name).substr(0, at);
    std::size_t id_at = before.rfind('_');
    return id_at == std::string_view::npos || id_at == 0 || !digits(before.substr(id_at + 1))
               ? NotMoodle::no_id
               : NotMoodle::none;
}

std::size_t classroom_prefix(const std::vector<std::string> &names)
{
    if (names.size() < 2) {
        return 0;
    }
    std::size_t common = names.front().size();
    for (const std::string &name : names) {
        std::size_t same = 0;
        while (same < common && same < name.size() && name[same] == names.front()[same]) {
            ++same;
        }
        common = same;
    }
    std::size_t dash = names.front().rfind('-', common == 0 ? 0 : common - 1);
    if (common == 0 || dash == std::string::npos || dash + 1 > common) {
        return 0;
    }
    // Every clone keeps a name of its own after it.
    bool all_named = std::all_of(names.begin(), names.end(),
                                 [&](const std::string &name) { return name.size() > dash + 1; });
    return all_named ? dash + 1 : 0;
}

bool is_litter(const std::string &name)
{
    std::string low = lower(name);
    return name == "__MACOSX" ||
           (!name.empty() && name.front() == '.' && name != "." && name != "..") ||
           ends_with(name, "~") || (name.size() > 1 && name.front() == '#' && name.back() == '#') ||
           ends_with(low, ".bak") || low == "thumbs.db" || low == "desktop.ini";
}

bool is_zip_name(const std::string &name)
{
    return ends_with(lower(name), ".zip");
}

} // namespace check
