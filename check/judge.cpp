#include "judge.h"

#include <algorithm>
#include <cstdio>

namespace check {
namespace {

bool is_layout(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string without_layout(std::string_view text)
{
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return !is_layout(c); });
    return kept;
}

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// At the end of a line: LF, CR LF (as Windows writes it), or the end of the text.
bool at_line_end(std::string_view text)
{
    return text.empty() || text[0] == '\n' || starts_with(text, "\r\n");
}

bool blanks_then_line_end(std::string_view text)
{
    std::size_t blanks = std::min(text.find_first_not_of(' '), text.size());
    return blanks > 0 && at_line_end(text.substr(blanks));
}

std::string_view without_first_line(std::string_view text)
{
    return text.substr(line_from(text, 0).size());
}

// `expected` and `found` from the first byte that differs, and from the start of its line.
Hint hint_for(std::string_view expected, std::string_view found, std::string_view expected_line,
              std::string_view found_line)
{
    if (expected.empty() && (found == "\n" || found == "\r\n")) {
        return Hint::extra_final_line_end;
    }
    if (found.empty() && (expected == "\n" || expected == "\r\n")) {
        return Hint::missing_final_line_end;
    }
    if (starts_with(expected, "\n") && starts_with(found, "\r\n")) {
        return Hint::cr_lf;
    }
    if (blanks_then_line_end(expected) && at_line_end(found)) {
        return Hint::missing_blank_at_end;
    }
    if (blanks_then_line_end(found) && at_line_end(expected)) {
        return Hint::extra_blank_at_end;
    }
    if (found_line.empty()) {
        return Hint::stops_early;
    }
    if (without_first_line(expected_line) == found_line) {
        return Hint::missing_line;
    }
    if (without_first_line(found_line) == expected_line) {
        return Hint::extra_line;
    }
    return Hint::none;
}

} // namespace

std::string_view line_from(std::string_view text, std::size_t start)
{
    std::string_view rest = text.substr(std::min(start, text.size()));
    std::size_t end = rest.find('\n');
    return rest.substr(0, end == std::string_view::npos ? end : end + 1);
}

Difference compare(std::string_view expected, std::string_view found)
{
    if (expected == found) {
        return {};
    }
    std::size_t at = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), found.begin(), found.end()).first -
        expected.begin());
    std::string_view before = expected.substr(0, at);
    std::size_t last_line_end = before.rfind('\n');
    Difference difference;
    difference.kind = without_layout(expected) == without_layout(found) ? Kind::presentation_error
                                                                        : Kind::wrong_output;
    difference.line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    difference.start = last_line_end == std::string_view::npos ? 0 : last_line_end + 1;
    difference.column = at - difference.start + 1;
    difference.hint = hint_for(expected.substr(at), found.substr(at),
                               expected.substr(difference.start), found.substr(difference.start));
    return difference;
}

std::string visible(std::string_view text)
{
    std::string shown;
    for (char c : text) {
        switch (c) {
        case ' ': // a middle dot
            shown += "\xC2\xB7";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
                shown += escape;
            } else {
                shown += c;
            }
        }
    }
    return shown;
}

std::string printable(std::string_view text, bool keep_layout)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The length of a well-formed UTF-8 sequence that starts here, or 0.
        std::size_t length = byte < 0x80                    ? 1
                             : byte >= 0xC2 && byte <= 0xDF ? 2
                             : byte >= 0xE0 && byte <= 0xEF ? 3
                             : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                            : 0;
        std::string_view sequence = text.substr(i, length);
        bool whole = length > 0 && sequence.size() == length &&
                     std::all_of(sequence.begin() + 1, sequence.end(), [](char c) {
                         return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
                     });
        if (whole && length > 1) {
            // No overlong form, surrogate, value past U+10FFFF, C1 control, U+FFFE or U+FFFF.
            auto second = static_cast<unsigned char>(sequence[1]);
            whole = !(byte == 0xE0 && second < 0xA0) && !(byte == 0xED && second >= 0xA0) &&
                    !(byte == 0xF0 && second < 0x90) && !(byte == 0xF4 && second >= 0x90) &&
                    !(byte == 0xC2 && second < 0xA0) &&
                    !(byte == 0xEF && second == 0xBF &&
                      static_cast<unsigned char>(sequence[2]) >= 0xBE);
        }
        bool control = length == 1 && (byte < 0x20 || byte == 0x7F) &&
                       !(keep_layout && (byte == '\t' || byte == '\n'));
        if (whole && !control) {
            shown += sequence;
            i += length;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
            ++i;
        }
    }
    return shown;
}

namespace {

// A program that reaches its memory limit is refused the memory: it then crashes, or its C++
// runtime throws std::bad_alloc, or it gives up. It failed by the limit when it had held half of
// it, or when the runtime says so; a crash well under the limit is a runtime error.
bool out_of_memory(const Run &run)
{
    return run.memory_limit > 0 && (run.peak_memory >= run.memory_limit / 2 ||
                                    run.err.find("std::bad_alloc") != std::string::npos);
}

// How the run ended, when that alone decides.
bool judge_end(const Run &run, Judgement &judgement)
{
    switch (run.end) {
    case End::output_limit:
        judgement.verdict = Verdict::output_limit;
        return true;
    case End::timed_out:
    case End::cpu_limit:
        judgement.verdict = Verdict::time_limit;
        return true;
    case End::signalled:
    case End::crashed:
        judgement.verdict = out_of_memory(run) ? Verdict::memory_limit : Verdict::runtime_error;
        return true;
    case End::not_started:
    case End::interrupted:
    case End::fault:
        judgement.verdict = Verdict::runtime_error;
        return true;
    case End::exited:
        if (run.code != 0 && out_of_memory(run)) {
            judgement.verdict = Verdict::memory_limit;
            return true;
        }
        break;
    }
    return false;
}

} // namespace

const char *code(Verdict verdict)
{
    static const char *const codes[] = {"AC", "PE", "WA", "RE", "MLE", "TLE", "OLE", "CE", "MISS"};
    return codes[static_cast<int>(verdict)];
}

Judgement judge_start(std::string_view expected, const Run &run)
{
    Judgement judgement;
    if (judge_end(run, judgement)) {
        return judgement;
    }
    if (run.code != 0) {
        judgement.verdict = Verdict::runtime_error;
        return judgement;
    }
    judgement.difference = compare(expected, run.out);
    if (judgement.difference.kind == Kind::wrong_output || !run.err.empty()) {
        judgement.verdict = Verdict::wrong_answer;
    } else if (judgement.difference.kind == Kind::presentation_error) {
        judgement.verdict = Verdict::presentation_error;
    }
    return judgement;
}

Judgement judge_loss(const Run &run, bool strict)
{
    Judgement judgement;
    if (!judge_end(run, judgement) && run.code == 0) {
        judgement.unreported_loss = true;
        judgement.verdict = strict ? Verdict::runtime_error : Verdict::accepted;
    }
    return judgement;
}

} // namespace check
