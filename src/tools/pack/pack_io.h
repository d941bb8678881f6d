#pragma once
// The packer's file operations that report failures as PackError. The resource list's format itself
// is engine/bundles/resource_list.h, shared with the player.

#include <filesystem>
#include <string>
#include <string_view>

namespace hollin::tools {

/// MD5 of the file's bytes as 32 lower-case hexadecimal digits. Throws PackError.
std::string Md5OfFile(const std::filesystem::path& path);

/// Writes `content` to a temporary file beside `path`, then renames it into place, so a reader
/// sees the old file or the whole new one. Throws PackError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

}  // namespace hollin::tools
