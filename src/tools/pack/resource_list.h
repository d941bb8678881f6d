#pragma once
// The resource list "files.txt": one line per file, "path|md5|size", LF line ends, and on the first
// line a fourth field, the version of the whole list. MD5s are 32 lower-case hexadecimal digits.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::tools {

struct ResourceEntry {
    std::string path;  // relative, "/" separators
    std::string md5;
    std::uint64_t size = 0;
};

/// MD5 of the file's bytes as 32 lower-case hexadecimal digits. Throws PackError.
std::string Md5OfFile(const std::filesystem::path& path);

/// The list text: entries in the given order, the version on the first line, a final LF.
std::string FormatResourceList(const std::vector<ResourceEntry>& entries, std::int64_t version);

/// Writes `content` to a temporary file beside `path`, then renames it into place, so a reader
/// sees the old file or the whole new one. Throws PackError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace hollin::tools
