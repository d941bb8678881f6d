#pragma once
// Reading the resource list "files.txt".
//
// Lines are separated by LF and empty lines carry nothing. A line's fields are separated by "|":
// relative path, MD5, size in bytes and, on the first line, the version of the whole list; fields
// after those are ignored. Number fields may carry surrounding white space (so a CR of a CR LF line
// end is harmless). Pure functions; any thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::update {

/// A line or field of a resource list that does not have the form above.
class ResourceListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The text split at every LF, empty elements included (a final LF gives a last, empty element).
std::vector<std::string_view> SplitListLines(std::string_view text);
/// A line split at every "|".
std::vector<std::string_view> SplitFields(std::string_view line);

/// A decimal 64-bit integer with optional surrounding white space. Throws ResourceListError naming
/// `what` for anything else (no digits, other characters, out of range).
std::int64_t ParseListNumber(std::string_view field, std::string_view what);

/// The path and size of a list line (the fields extraction uses). Throws ResourceListError for a
/// line without a size field or with a size that is not a number.
struct ListedFile {
    std::string path;
    std::int64_t size = 0;
};
ListedFile ParseListedFile(std::string_view line);

}  // namespace hollin::update
