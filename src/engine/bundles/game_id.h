#pragma once
// A game's id: the name of its own folder below the machine's data folder, so that two games on one
// machine never share settings, extracted bundles or update journals. hollin-pack writes it into the
// packaged resources as the file "game_id" (the id, nothing else); a project folder's id is made from
// the folder's name. An id is 1 to 64 characters of letters, digits, '.', '_' and '-', and neither "."
// nor "..": it becomes a path component.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hollin::engine {

inline constexpr std::string_view kGameIdFileName = "game_id";
inline constexpr std::size_t kMaxGameIdLength = 64;

bool IsValidGameId(std::string_view id);

/// The id made from a folder's name (of its absolute, normal form, so "." works): characters an id
/// cannot hold become '_', and a name with none left is "game".
std::string GameIdFromFolder(const std::filesystem::path& folder);

/// The id a packaged-resources folder carries; empty when it has no "game_id" file. Throws
/// std::runtime_error naming the file when the file holds no valid id.
std::optional<std::string> ReadGameId(const std::filesystem::path& packaged);

/// Writes `id` (which must be valid) as the "game_id" file of `folder`.
void WriteGameId(const std::filesystem::path& folder, std::string_view id);

}  // namespace hollin::engine
