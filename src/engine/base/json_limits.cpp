#include "engine/base/json_limits.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace hollin::engine {

namespace {

std::string TooLarge(std::uintmax_t size, std::size_t limit) {
    return "larger than the limit of " + std::to_string(limit) + " bytes (" + std::to_string(size) +
           " bytes)";
}

}  // namespace

void JsonLimits::Reset() {
    max_depth.Reset();
    max_bytes.Reset();
}

std::size_t JsonNestingDepth(std::string_view text, std::size_t stop_above) {
    std::size_t depth = 0, deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                in_string = false;
            continue;
        }
        switch (c) {
            case '"':
                in_string = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > stop_above) return deepest;
                }
                break;
            case ']':
            case '}':
                // An unmatched closer makes the text invalid; the parser stops there, deeper
                // containers after it are never built. Not counting below zero over-counts safely.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

void CheckJsonSize(std::string_view text) {
    const std::size_t bytes = JsonLimits::max_bytes.Get();
    if (text.size() > bytes) throw JsonDocumentError(TooLarge(text.size(), bytes));
}

std::string JsonTooDeepText() {
    return "nested deeper than the limit of " + std::to_string(JsonLimits::max_depth.Get()) + " levels";
}

void CheckJsonBounds(std::string_view text) {
    CheckJsonSize(text);
    const std::size_t depth = JsonLimits::max_depth.Get();
    if (JsonNestingDepth(text, depth) > depth) throw JsonDocumentError(JsonTooDeepText());
}

nlohmann::ordered_json ParseBoundedJson(std::string_view text) {
    CheckJsonBounds(text);
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
        // A syntax error, or a number too large for a double (out_of_range).
        throw JsonDocumentError(std::string("not valid JSON: ") + e.what());
    }
}

std::string ReadBoundedJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonDocumentError(std::string("cannot be read: ") + std::strerror(errno));
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw JsonDocumentError("cannot be read: " + ec.message());
    const std::size_t limit = JsonLimits::max_bytes.Get();
    if (size > limit) throw JsonDocumentError(TooLarge(size, limit));
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw JsonDocumentError("cannot be read");
    // A file that grew since its size was taken: what is beyond the limit is refused, not read.
    if (in.peek() != std::char_traits<char>::eof()) throw JsonDocumentError("changed while it was read");
    return text;
}

}  // namespace hollin::engine
