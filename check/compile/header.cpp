#include "compile/header.h"

#include "compile/sha256.h"
#include "compile/worth.h"
#include "sandbox/sandbox.h"
#include "system/platform.h"
#include "system/random_name.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace check {
namespace {

namespace fs = std::filesystem;

// The standard headers that take a third of a second or more to read, of those a lesson uses.
constexpr const char *costly[] = {"iostream", "bits/stdc++.h", "iomanip",
                                  "fstream",  "sstream",       "string"};

// Raised whenever how a header is made or kept changes.
constexpr const char *layout = "1";

// The file the form is made from, by the name the compiler's text gives it.
constexpr const char *made_from_name = "first-steps-check.first-include";

// A header's form in this run: not looked at yet, being checked or made, or done with (its
// folder empty when there is none).
enum class State { unknown, making, done };
struct Known {
    State state = State::unknown;
    Precompiled form;
};

std::size_t skip_blanks_and_comments(const std::string &text, std::size_t at, int &line)
{
    while (at < text.size()) {
        if (text[at] == '\n') {
            ++line;
            ++at;
        } else if (std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        } else if (text.compare(at, 2, "//") == 0) {
            at = std::min(text.find('\n', at), text.size());
        } else if (text.compare(at, 2, "/*") == 0) {
            std::size_t end = text.find("*/", at + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            line +=
                static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                            text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
            at = end;
        } else {
            break;
        }
    }
    return at;
}

// Skips blanks and tabs only, within a line.
std::size_t skip_blanks(const std::string &text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    return at;
}

bool is_gcc(const std::string &identity)
{
    return identity.find("Free Software Foundation") != std::string::npos &&
           identity.find("clang") == std::string::npos;
}

std::string digest_of(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    Sha256 hash;
    std::string piece(1 << 20, '\0');
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        hash.add(std::string_view(piece.data(), static_cast<std::size_t>(in.gcount())));
    }
    return in.bad() ? std::string() : hash.hex();
}

// A kept header: its form under include/, and in `digest` the hash of that form and the file it
// was made from. Sound when the hash is right.
bool sound(const fs::path &kept, const std::string &header, Precompiled &found)
{
    std::ifstream in(kept / "digest", std::ios::binary);
    std::string digest;
    std::string made_from;
    if (!std::getline(in, digest) || !std::getline(in, made_from) ||
        digest_of(kept / "include" / fs::u8path(header + ".gch")) != digest) {
        return false;
    }
    found = {(kept / "include").u8string(), made_from};
    std::error_code error;
    fs::last_write_time(kept, fs::file_time_type::clock::now(), error); // used now
    return true;
}

// Makes the header's form in a temporary folder, where the compiler writes, and then moves it
// into the cache, which no compile writes to. False when it failed.
bool make(const Compile &job, const std::string &header, const fs::path &kept, bool &came_first)
{
    TempFolder build;
    if (build.path().empty()) {
        return false;
    }
    fs::path folder = fs::u8path(build.path());
    fs::path form = folder / "form.gch";
    {
        std::ofstream out(folder / made_from_name, std::ios::binary);
        out << "#include <" << header << ">\n";
    }
    Compile precompile = job;
    precompile.folder = build.path();
    // By their names in its folder, which a compiler run as another user may read once it is
    // that user's, unlike a path through the folder's own.
    Run run = run_compiler(precompile, {"-x", "c++-header", made_from_name, "-o", "form.gch"});
    if (run.end != End::exited || run.code != 0) {
        return false;
    }
    std::error_code error;
    fs::path fresh = kept.parent_path() / random_name();
    fs::path target = fresh / "include" / fs::u8path(header + ".gch");
    fs::create_directories(target.parent_path(), error);
    fs::copy_file(form, target, error);
    std::string digest = digest_of(target);
    {
        std::ofstream out(fresh / "digest", std::ios::binary);
        out << digest << "\n" << made_from_name << "\n";
    }
    if (digest.empty() || error) {
        fs::remove_all(fresh, error);
        return false;
    }
    fs::rename(fresh, kept, error);
    came_first = !error;
    if (error) { // another checker's came first
        fs::remove_all(fresh, error);
    }
    return true;
}

// The header's form made and kept.
Precompiled make_kept(const Compile &job, const std::string &header, const fs::path &kept,
                      Cache &cache)
{
    std::error_code error;
    fs::create_directories(kept.parent_path(), error);
    bool came_first = false;
    Precompiled result{(kept / "include").u8string(), made_from_name};
    // Its own is whole, as just hashed; another checker's is checked.
    if (!make(job, header, kept, came_first) || (!came_first && !sound(kept, header, result))) {
        return {};
    }
    cache.added(size_on_disk(kept.u8string()));
    return result;
}

// A compiler that runs as another user (the checker's is root's) cannot reach root's cache: it
// gets a link to the form (a copy, across file systems) in a folder of the run's that it may
// read and not change, with the form root's and read-only to all. The folder's path, or empty.
std::string readable_by_other_user(const std::string &folder, const std::string &key,
                                   const std::string &header)
{
    static TempFolder run_headers; // removed at the checker's end
    if (run_headers.path().empty()) {
        return "";
    }
    constexpr fs::perms readable = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
    // Each folder down to it made open to read, whatever the umask.
    fs::path step = fs::u8path(run_headers.path());
    std::error_code error;
    fs::permissions(step, readable, error);
    for (const fs::path &part : fs::u8path(key) / "include" / fs::u8path(header).parent_path()) {
        step /= part;
        if (!error) {
            fs::create_directory(step, error);
        }
        if (!error) {
            fs::permissions(step, readable, error);
        }
    }
    fs::path include = fs::u8path(run_headers.path()) / key / "include";
    fs::path from = fs::u8path(folder) / fs::u8path(header + ".gch");
    fs::path to = include / fs::u8path(header + ".gch");
    if (!error) {
        fs::create_hard_link(from, to, error);
    }
    if (error) {
        error.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    }
    if (!error) {
        fs::permissions(to,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        error);
    }
    if (error) { // nothing half made is given to a compile
        std::error_code ignored;
        fs::remove(to, ignored);
        return "";
    }
    return include.u8string();
}

// The form as the compiler may read it: where it is kept, or for a compiler run as another user,
// a link to it; none when that could not be made.
Precompiled usable(Precompiled form, const std::string &key, const std::string &header)
{
    if (runs_as_other_user()) {
        form.folder = readable_by_other_user(form.folder, key, header);
    }
    return form.folder.empty() ? Precompiled() : form;
}

} // namespace

FirstInclude costly_first_include(const std::string &source)
{
    int line = 1;
    std::size_t at = skip_blanks_and_comments(source, 0, line);
    // Other directives may come first (a #define, which GCC then checks against the header).
    while (source.compare(at, 1, "#") == 0 &&
           source.compare(skip_blanks(source, at + 1), 7, "include") != 0) {
        std::size_t end = at;
        do { // to the line's end, and past each line that a backslash continues
            end = source.find('\n', end + 1);
            ++line;
        } while (end != std::string::npos && end > 0 && source[end - 1] == '\\');
        if (end == std::string::npos) {
            return {};
        }
        at = skip_blanks_and_comments(source, end + 1, line);
    }
    if (source.compare(at, 1, "#") != 0) {
        return {};
    }
    at = skip_blanks(source, skip_blanks(source, at + 1) + 7);
    std::size_t end = source.find('>', at);
    if (source.compare(at, 1, "<") != 0 || end == std::string::npos) {
        return {};
    }
    std::string header = source.substr(at + 1, end - at - 1);
    bool worth = std::any_of(std::begin(costly), std::end(costly),
                             [&](const char *name) { return header == name; });
    return worth ? FirstInclude{header, line} : FirstInclude{};
}

Precompiled precompiled(const Compile &job, const std::string &identity, const std::string &header,
                        Cache &cache)
{
#ifdef _WIN32
    return {}; // not tried there
#endif
    if (!is_gcc(identity)) {
        return {};
    }
    Sha256 hash;
    for (const std::string &part : {std::string(layout), identity, header}) {
        hash.add(std::to_string(part.size())).add(":").add(part);
    }
    for (const std::vector<std::string> *words : {&job.compiler, &job.flags}) {
        for (const std::string &word : *words) {
            hash.add(std::to_string(word.size())).add(":").add(word);
        }
    }
    std::string key = hash.hex();
    fs::path kept = fs::u8path(cache.folder()) / "headers" / key;
    // Checked once a run, while the other compiles wait (a kept form is soon checked), or made
    // by one compile, while the others go on without it.
    static std::mutex mutex;
    static std::map<std::string, Known> known;
    std::unique_lock<std::mutex> lock(mutex);
    Known &form = known[key];
    if (form.state != State::unknown) {
        return form.form; // empty while it is being made
    }
    if (sound(kept, header, form.form)) {
        form = {State::done, usable(form.form, key, header)};
        return form.form;
    }
    std::error_code error;
    fs::remove_all(kept, error); // damaged, or never made: not looked at again
    if (!worth_making(header)) {
        return {};
    }
    form.state = State::making;
    lock.unlock();
    Precompiled made = make_kept(job, header, kept, cache);
    lock.lock();
    known[key] = {State::done, made.folder.empty() ? made : usable(made, key, header)};
    return known[key].form;
}

void as_without(Run &run, const Precompiled &header, const std::string &source, int line)
{
    std::string from = header.made_from + ":1";
    std::string to = source + ":" + std::to_string(line);
    for (std::string *text : {&run.err, &run.out}) {
        for (std::size_t at = text->find(from); at != std::string::npos;
             at = text->find(from, at + to.size())) {
            std::size_t after = at + from.size();
            if (after < text->size() && std::isdigit(static_cast<unsigned char>((*text)[after]))) {
                continue; // another line, of another file that starts the same
            }
            text->replace(at, from.size(), to);
        }
    }
}

} // namespace check
