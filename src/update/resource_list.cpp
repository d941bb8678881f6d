/*
 * Cuts list text into lines and fields and turns one line into a path and a size. Both public
 * splitters share one helper and return views into the caller's text, which must outlive them,
 * while the parsed path is a copy.
 */
#include "update/resource_list.h"

#include <charconv>

namespace hollin::update {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Gives one part more than there are separators: "a||b" yields "a", "" and "b", and an empty text
// yields a single empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::vector<std::string_view> SplitListLines(std::string_view text) {
    return Split(text, '\n');
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    return Split(line, '|');
}

std::int64_t ParseListNumber(std::string_view field, std::string_view what) {
    const std::string_view digits = Trim(field);
    std::int64_t value = 0;
    const char* begin = digits.data();
    const char* end = digits.data() + digits.size();
    if (!digits.empty() && *begin == '+') ++begin;  // a sign is allowed, as for any integer text
    // from_chars accepts no leading plus, hence the skip above. It stops quietly at the first
    // foreign character, so "12x" is caught only by comparing ptr with end.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (digits.empty() || ec != std::errc() || ptr != end)
        throw ResourceListError(std::string(what) + " is not a number: \"" + std::string(field) + "\"");
    return value;
}

ListedFile ParseListedFile(std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    // The MD5 field must be present but is not examined here.
    if (fields.size() < 3)
        throw ResourceListError("files.txt line without a size field: \"" + std::string(line) + "\"");
    ListedFile file;
    file.path = std::string(fields[0]);
    file.size = ParseListNumber(fields[2], "the size of " + file.path);
    return file;
}

}  // namespace hollin::update
