/*
 * Reads the small text syntax shared by composites and processors. SplitList cuts a list into
 * entries, and Parse splits one entry into a name and parameters, using SplitList again on the
 * text between the parentheses. Parameter values stay text until a caller passes them to
 * ParseInputFloat or ParseInputBool.
 */
#include "engine/input/InputSyntax.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative char values, which non-ASCII bytes
    // can have.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool InputNameEquals(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal gets no end for b and would read past it.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<float> ParseInputFloat(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "1.5x", where parsing stops at the x. A number out of float range is
    // refused through the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseInputBool(std::string_view text) {
    text = Trim(text);
    if (InputNameEquals(text, "true") || text == "1") return true;
    if (InputNameEquals(text, "false") || text == "0") return false;
    return std::nullopt;
}

// The entries are views into the given text, which must outlive them.
std::vector<std::string_view> InputNamedParameters::SplitList(std::string_view text) {
    std::vector<std::string_view> items;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A pretend comma after the last character closes the final entry without extra code
        // behind the loop.
        char c = i < text.size() ? text[i] : ',';
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // The end of the text closes the last entry even inside unbalanced parentheses, so the
        // malformed entry reaches the parser and is reported there.
        if (c == ',' && (depth <= 0 || i == text.size())) {
            std::string_view item = Trim(text.substr(start, i - start));
            if (!item.empty()) items.push_back(item);
            start = i + 1;
        }
    }
    return items;
}

std::optional<InputNamedParameters> InputNamedParameters::Parse(std::string_view text) {
    text = Trim(text);
    InputNamedParameters result;
    size_t open = text.find('(');
    if (open == std::string_view::npos) {
        // Without an opening parenthesis the whole text is the name, so a closing one is a stray.
        if (text.empty() || text.find(')') != std::string_view::npos) return std::nullopt;
        result.name = std::string(text);
        return result;
    }
    // The text holds at least the '(' here, so back() is valid. Requiring ')' at the end also
    // keeps the length below from going under zero.
    if (text.back() != ')') return std::nullopt;
    std::string_view name = Trim(text.substr(0, open));
    // In "2DVector(mode=2)" open is 8 and the size 16, so this takes 6 characters from 9:
    // "mode=2".
    std::string_view inner = text.substr(open + 1, text.size() - open - 2);
    if (name.empty() || inner.find_first_of("()") != std::string_view::npos) return std::nullopt;
    result.name = std::string(name);
    for (std::string_view item : SplitList(inner)) {
        size_t equals = item.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        std::string_view key = Trim(item.substr(0, equals));
        if (key.empty()) return std::nullopt;
        // Splits at the first '=', so "a=b=c" has the value "b=c". An empty value passes here and
        // fails later as a number or flag.
        result.parameters.push_back({std::string(key), std::string(Trim(item.substr(equals + 1)))});
    }
    return result;
}

}  // namespace engine
