// The DLLs a program loads from outside the system's folders, from its PE file's import table
// and those of the DLLs it finds, searched for as Windows does: the program's folder, the
// system's folders, then PATH.
#include "sandbox/dlls.h"
#include "system/path_search.h"
#include "system/platform.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace check {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t largest_image = 64U << 20; // far more than a lesson's program or its DLLs
constexpr std::size_t most_dlls = 64;

bool fits(const std::string &bytes, std::size_t at, std::size_t size)
{
    return at <= bytes.size() && size <= bytes.size() - at;
}

// A little-endian number of `size` bytes at `at`, which the caller has seen fit.
std::uint32_t number(const std::string &bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

struct Section {
    std::uint32_t address, size, offset;
};

// Where in the file an address of the loaded image is, or npos where no section holds it.
std::size_t offset_of(const std::vector<Section> &sections, std::uint32_t address)
{
    auto holds = [address](const Section &section) {
        return address >= section.address && address - section.address < section.size;
    };
    auto section = std::find_if(sections.begin(), sections.end(), holds);
    return section != sections.end() ? section->offset + (address - section->address)
                                     : std::string::npos;
}

// The sections, and the address of the import table (0 for none), of a PE image.
std::vector<Section> sections_of(const std::string &bytes, std::uint32_t &imports)
{
    imports = 0;
    if (!fits(bytes, 0, 64) || bytes.compare(0, 2, "MZ") != 0) {
        return {};
    }
    std::size_t pe = number(bytes, 0x3C, 4);
    if (!fits(bytes, pe, 24) || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
        return {};
    }
    std::size_t count = number(bytes, pe + 6, 2);
    std::size_t optional = pe + 24;
    std::size_t optional_size = number(bytes, pe + 20, 2);
    if (!fits(bytes, optional, optional_size) || optional_size < 2) {
        return {};
    }
    // The import table is the second of the data directories, after 96 bytes (PE32) or 112
    // (PE32+).
    std::size_t directory = optional + (number(bytes, optional, 2) == 0x20B ? 112 : 96) + 8;
    if (directory + 8 <= optional + optional_size) {
        imports = number(bytes, directory, 4);
    }
    std::vector<Section> sections;
    for (std::size_t i = 0, at = optional + optional_size; i < count && fits(bytes, at, 40);
         ++i, at += 40) {
        sections.push_back({number(bytes, at + 12, 4),
                            std::min(number(bytes, at + 8, 4), number(bytes, at + 16, 4)),
                            number(bytes, at + 20, 4)});
    }
    return sections;
}

std::string read_image(const std::string &file)
{
    std::error_code error;
    std::uintmax_t size = fs::file_size(fs::u8path(file), error);
    std::ifstream in(fs::u8path(file), std::ios::binary);
    std::string bytes(
        error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, largest_image)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string capitals(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// Whether a name, in capitals, can only be a DLL's file in the folder it is looked for in: a
// hostile program's table may name any file, `C:\Users\you\.ssh\id_rsa` or `..\notes.txt`,
// whose rights it would then be given.
bool plain_dll_name(const std::string &name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".DLL") == 0 &&
           name.find_first_of("\\/:") == std::string::npos;
}

// The first file named `name` in `folders`, or none.
std::string find_in(const std::vector<fs::path> &folders, const std::string &name)
{
    for (const fs::path &folder : folders) {
        std::error_code error;
        fs::path file = folder / fs::u8path(name);
        if (fs::is_regular_file(file, error)) {
            return file.make_preferred().u8string();
        }
    }
    return "";
}

std::vector<fs::path> system_folders()
{
    wchar_t folder[MAX_PATH];
    std::vector<fs::path> folders;
    if (GetSystemDirectoryW(folder, MAX_PATH) != 0) {
        folders.emplace_back(folder);
    }
    if (GetWindowsDirectoryW(folder, MAX_PATH) != 0) {
        folders.emplace_back(folder);
    }
    return folders;
}

std::vector<fs::path> path_folders()
{
    const wchar_t *path = _wgetenv(L"PATH");
    std::vector<std::string> candidates =
        path_candidates(path != nullptr ? narrow(path) : "", ';', "");
    std::vector<fs::path> folders(candidates.size());
    std::transform(candidates.begin(), candidates.end(), folders.begin(),
                   [](const std::string &folder) { return fs::u8path(folder); });
    return folders;
}

} // namespace

std::vector<std::string> imported_dlls(const std::string &file)
{
    std::string bytes = read_image(file);
    std::uint32_t imports = 0;
    std::vector<Section> sections = sections_of(bytes, imports);
    std::vector<std::string> names;
    std::size_t at = imports != 0 ? offset_of(sections, imports) : std::string::npos;
    // Each import's entry is 20 bytes, its name's address at 12; an empty entry ends them.
    for (; at != std::string::npos && fits(bytes, at, 20) && number(bytes, at + 12, 4) != 0;
         at += 20) {
        std::size_t name = offset_of(sections, number(bytes, at + 12, 4));
        std::size_t end = name != std::string::npos ? bytes.find('\0', name) : std::string::npos;
        if (end != std::string::npos && end - name < MAX_PATH) {
            names.push_back(bytes.substr(name, end - name));
        }
    }
    return names;
}

std::vector<std::string> dlls_from_outside(const std::string &program)
{
    std::vector<fs::path> own = {fs::u8path(program).parent_path()};
    std::vector<fs::path> system = system_folders();
    std::vector<fs::path> path = path_folders();
    std::vector<std::string> found;
    std::set<std::string> seen; // by name, in capitals: Windows' names know no case
    std::vector<std::string> left = {program};
    while (!left.empty() && found.size() < most_dlls) {
        std::string file = left.back();
        left.pop_back();
        for (const std::string &name : imported_dlls(file)) {
            std::string key = capitals(name);
            if (!plain_dll_name(key) || !seen.insert(key).second ||
                !find_in(system, name).empty()) {
                continue;
            }
            std::string dll = find_in(own, name);
            dll = dll.empty() ? find_in(path, name) : dll;
            if (!dll.empty()) {
                found.push_back(dll);
                left.push_back(dll);
            }
        }
    }
    return found;
}

} // namespace check
