// The lesson's check of logic's source: its results come from a and b and the operators.
#include "judge/computed.h"

#include <algorithm>
#include <string>
#include <vector>

namespace check {
namespace {

bool name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The source as code alone: a blank for each comment, text in quotes and character in quotes,
// which may hold "&&" or "a" and say nothing of what the code computes.
std::string code_of(std::string_view source)
{
    std::string code;
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::string_view rest = source.substr(i);
        if (rest.substr(0, 2) == "//") {
            i = std::min(source.find('\n', i), source.size()) - 1;
        } else if (rest.substr(0, 2) == "/*") {
            std::size_t end = source.find("*/", i + 2);
            i = end == std::string_view::npos ? source.size() - 1 : end + 1;
        } else if (source[i] == '"' || source[i] == '\'') {
            char quote = source[i];
            for (++i; i < source.size() && source[i] != quote && source[i] != '\n'; ++i) {
                i += source[i] == '\\' ? 1 : 0;
            }
        } else {
            code += source[i];
            continue;
        }
        code += ' ';
    }
    return code;
}

// The code's names and operators, in order.
std::vector<std::string> tokens_of(const std::string &code)
{
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < code.size();) {
        std::size_t end = i;
        while (end < code.size() && name_char(code[end])) {
            ++end;
        }
        if (end > i) {
            tokens.push_back(code.substr(i, end - i));
            i = end;
            continue;
        }
        std::string two = code.substr(i, 2);
        bool pair = two == "&&" || two == "||" || two == "!=";
        tokens.push_back(pair ? two : code.substr(i, 1));
        i += pair ? 2 : 1;
    }
    return tokens;
}

bool has(const std::vector<std::string> &tokens, const char *one, const char *other)
{
    return std::any_of(tokens.begin(), tokens.end(),
                       [&](const std::string &token) { return token == one || token == other; });
}

} // namespace

std::string read_before_output(std::string_view source)
{
    std::vector<std::string> tokens = tokens_of(code_of(source));
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(),
                                [](const std::string &token) {
                                    return token.find_first_not_of(" \t\r\n") == std::string::npos;
                                }),
                 tokens.end());
    auto is = [&](std::size_t i, const char *token) {
        return i < tokens.size() && tokens[i] == token;
    };
    std::string first_read;
    std::size_t read_at = tokens.size();
    std::size_t output_at = 0;
    bool output = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string &token = tokens[i];
        std::string read = token == "scanf" || token == "getchar" || token == "getline" ||
                                   token == "gets" || token == "fgets" || token == "getch" ||
                                   token == "_getch"
                               ? token
                           : token == "cin" && is(i + 1, ">") && is(i + 2, ">")   ? "cin >>"
                           : token == "cin" && is(i + 1, ".") && is(i + 2, "get") ? "cin.get"
                                                                                  : "";
        if (!read.empty() && first_read.empty()) {
            first_read = read;
            read_at = i;
        }
        if (token == "printf" || token == "puts" || token == "cout" || token == "putchar") {
            output_at = i;
            output = true;
        }
    }
    return output && read_at < output_at ? first_read : "";
}

LineEndBy last_output(std::string_view source)
{
    std::vector<std::string> tokens = tokens_of(code_of(source));
    const std::pair<const char *, LineEndBy> outputs[] = {{"printf", LineEndBy::printf},
                                                          {"cout", LineEndBy::cout},
                                                          {"endl", LineEndBy::endl},
                                                          {"puts", LineEndBy::puts}};
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        for (const auto &[name, by] : outputs) {
            if (*token == name) {
                return by;
            }
        }
    }
    return LineEndBy::unknown;
}

bool computes_results(std::string_view source)
{
    std::vector<std::string> tokens = tokens_of(code_of(source));
    return has(tokens, "a", "a") && has(tokens, "b", "b") && has(tokens, "&&", "and") &&
           has(tokens, "||", "or") && has(tokens, "!", "not");
}

} // namespace check
