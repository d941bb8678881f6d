#pragma once
// The resource list "files.txt": which files make up an installed set of resources. The packer
// writes it, extraction and hot update read it; this module is the one reader and writer of the
// format.
//
//   lua/lua.unity3d|0123456789abcdef0123456789abcdef|2048|7
//   prefabs/common.unity3d|fedcba9876543210fedcba9876543210|512
//
// Text, lines separated by LF. Each line describes one file with fields separated by "|":
//   1. relative path, "/" separators, no leading "/";
//   2. MD5 of the file, 32 lower-case hexadecimal digits (readers take it trimmed);
//   3. size in bytes, a decimal 64-bit integer;
//   4. on the first line only, the version of the whole list, a decimal 64-bit integer.
// Fields after those are ignored. Number fields may carry surrounding white space and a "+" sign,
// and empty lines are skipped, so a list with CR LF line ends reads the same.
//
// What a reader refuses (ResourceListError, naming the line): a size or version that is not a
// number, is negative or does not fit 64 bits; a line missing a field (an empty path or MD5 counts
// as missing; the first line needs its version); a list with no files; a list that names
// "files.txt" itself (its presence is what marks a set complete); a text larger than
// ResourceListLimits::max_bytes (32 MiB: some 400 000 files). Paths are not checked for escaping the folder
// here; the code that turns them into file names does that.
//
// Pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/limit_setting.h"

namespace hollin::engine {

inline constexpr std::string_view kResourceListName = "files.txt";

struct ResourceListEntry {
    std::string path;
    std::string md5;  // trimmed
    std::int64_t size = 0;
    friend bool operator==(const ResourceListEntry&, const ResourceListEntry&) = default;
};

struct ResourceList {
    std::int64_t version = 0;              // from the first line
    std::vector<ResourceListEntry> files;  // in list order
    friend bool operator==(const ResourceList&, const ResourceList&) = default;
};

/// A resource list, line or field that does not have the form above. The message says which line
/// (counting from 1, empty lines included) and what is wrong.
class ResourceListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ResourceListLimits {
    /// Bytes of list text.
    static inline LimitSetting<std::size_t> max_bytes{std::size_t{32} << 20};
};

/// Reads a whole list, checking every line before anything is returned. Throws ResourceListError.
ResourceList ParseResourceList(std::string_view text);

/// The list text: the entries in order, the version on the first line, a final LF. Throws
/// ResourceListError for what a reader would refuse, or a path or MD5 holding "|", CR or LF, or a
/// field with surrounding white space (it would not read back the same).
std::string FormatResourceList(const ResourceList& list);

/// The text split at every LF, empty elements included (a final LF gives a last, empty element).
std::vector<std::string_view> SplitResourceListLines(std::string_view text);

/// One line split at every "|" (at least one field; a CR before the LF stays in the last one).
std::vector<std::string_view> SplitResourceListFields(std::string_view line);

/// `field` without surrounding white space (blanks, tabs, CR, LF).
std::string_view TrimResourceListField(std::string_view field);

/// A non-negative decimal 64-bit integer with optional surrounding white space and "+" sign.
/// Throws ResourceListError naming `what` for anything else.
std::int64_t ParseResourceListNumber(std::string_view field, std::string_view what);

}  // namespace hollin::engine
