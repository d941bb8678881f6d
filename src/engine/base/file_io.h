#pragma once
// Writing files so that a crash never leaves a half-written one behind.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace hollin::engine {

/// Replaces `path` with `bytes` so that a reader (or a crash) sees either the old file or the whole new
/// one: writes a temporary file beside it, flushes it to disk, renames it over the target and flushes
/// the folder. A replaced file keeps its permissions. Throws std::filesystem::filesystem_error naming
/// the file on failure, leaving the old file as it was.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace hollin::engine
