/*
 * Turns the text of a resource list into entries and back. Reading splits the text into lines and
 * the lines into "|" fields as views of the caller's text, and copies only what goes into an
 * entry. Number errors arise without a line number and get it on the way out through ParseLine.
 * Writing applies the reader's field rules before it emits an entry, so that what it wrote reads
 * back equal.
 */
#include "engine/bundles/resource_list.h"

#include <charconv>

namespace hollin::engine {

namespace {

// A fixed ASCII set: unlike std::isspace it does not depend on the locale and is defined for
// negative char values.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// N separators give N + 1 parts, so the result is never empty and callers may use its first
// element unchecked: "a||b" gives "a", "" and "b". The parts point into `text` and must not
// outlive it.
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

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

[[noreturn]] void Refuse(std::size_t line, const std::string& what) {
    throw ResourceListError(std::string(kResourceListName) + " line " + std::to_string(line) + ": " + what);
}

/// One non-empty line (without its CR); `first` asks for the version field too.
ResourceListEntry ParseLine(std::string_view text, std::size_t line, bool first, std::int64_t* version) {
    const std::vector<std::string_view> fields = Split(text, '|');
    ResourceListEntry e;
    // The path is kept exactly as written, blanks included, while the MD5 below is trimmed.
    e.path = std::string(fields[0]);
    if (e.path.empty()) Refuse(line, "no path");
    if (fields.size() < 2 || Trim(fields[1]).empty()) Refuse(line, "no MD5 for " + e.path);
    if (fields.size() < 3) Refuse(line, "no size for " + e.path);
    if (first && fields.size() < 4) Refuse(line, "no version of the list after the size of " + e.path);
    if (e.path == kResourceListName) Refuse(line, "the list names itself");
    e.md5 = std::string(Trim(fields[1]));
    try {
        e.size = ParseResourceListNumber(fields[2], "the size of " + e.path);
        if (first) *version = ParseResourceListNumber(fields[3], "the version of the list");
    } catch (const ResourceListError& error) {
        Refuse(line, error.what());
    }
    return e;
}

bool Holds(std::string_view field, std::string_view characters) {
    return field.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> SplitResourceListLines(std::string_view text) {
    return Split(text, '\n');
}

std::vector<std::string_view> SplitResourceListFields(std::string_view line) {
    return Split(line, '|');
}

std::string_view TrimResourceListField(std::string_view field) {
    return Trim(field);
}

std::int64_t ParseResourceListNumber(std::string_view field, std::string_view what) {
    std::string_view digits = Trim(field);
    bool negative = false;
    // from_chars does not accept a "+", so the sign is taken off by hand. Only one is removed: in
    // "+-5" the "-" stays and fails the digit test.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Needed because from_chars stops at the first other character and would read "12x" as 12.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        throw ResourceListError(std::string(what) + " is not a number: " + Quoted(field));
    std::int64_t value = 0;
    const std::errc ec = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec;
    // Tested before the overflow case, so a huge negative number is reported as negative rather
    // than as too large. "-0" passes and gives 0.
    if (negative && (ec != std::errc() || value != 0))
        throw ResourceListError(std::string(what) + " is negative: " + Quoted(field));
    // 9223372036854775807 is the largest value that passes; one more is out of range.
    if (ec != std::errc())
        throw ResourceListError(std::string(what) + " does not fit 64 bits: " + Quoted(field));
    return value;
}

ResourceList ParseResourceList(std::string_view text) {
    const std::size_t limit = ResourceListLimits::max_bytes.Get();
    // Comes before the split, which allocates a view for each line.
    if (text.size() > limit)
        throw ResourceListError(std::string(kResourceListName) + " is larger than the limit of " +
                                std::to_string(limit) + " bytes (" + std::to_string(text.size()) + " bytes)");
    ResourceList list;
    std::size_t number = 0;
    for (std::string_view line : SplitResourceListLines(text)) {
        ++number;
        // Takes off one CR at most. A line of blanks is not empty after this and is refused for
        // having no MD5.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        list.files.push_back(ParseLine(line, number, list.files.empty(), &list.version));
    }
    if (list.files.empty()) throw ResourceListError(std::string(kResourceListName) + " lists no files");
    return list;
}

// Checks each entry just before appending it; a refusal throws away the text built so far, so a
// caller never gets part of a list.
std::string FormatResourceList(const ResourceList& list) {
    if (list.files.empty()) throw ResourceListError(std::string(kResourceListName) + " would list no files");
    if (list.version < 0)
        throw ResourceListError("the version of the list is negative: " + std::to_string(list.version));
    std::string text;
    for (std::size_t i = 0; i < list.files.size(); ++i) {
        const ResourceListEntry& e = list.files[i];
        const auto refuse = [&](const std::string& what) {
            throw ResourceListError(std::string(kResourceListName) + " cannot list " + Quoted(e.path) + ": " +
                                    what);
        };
        if (e.path.empty()) refuse("the path is empty");
        if (e.path == kResourceListName) refuse("the list cannot name itself");
        if (Holds(e.path, "|\r\n")) refuse("the path holds \"|\" or a line break");
        // The reader trims the MD5, so outer white space would be lost and the entry would not
        // compare equal after reading.
        if (e.md5.empty() || Holds(e.md5, "|\r\n") || Trim(e.md5) != e.md5)
            refuse("the MD5 " + Quoted(e.md5) +
                   " is empty, or holds \"|\", a line break or outer white space");
        if (e.size < 0) refuse("the size is negative");
        text += e.path + "|" + e.md5 + "|" + std::to_string(e.size);
        // Path "a", MD5 "m", size 5 and version 7 give "a|m|5|7" as the first entry; later entries
        // end at the size.
        if (i == 0) text += "|" + std::to_string(list.version);
        text += "\n";
    }
    return text;
}

}  // namespace hollin::engine
