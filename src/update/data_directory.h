#pragma once
// File operations on the data directory that extraction and hot update share.
//
// The resource list is the data directory's mark of completeness, so it is only ever replaced
// whole: the new bytes go to a temporary file beside it, are flushed to disk, and the temporary file
// is renamed over the old one (and the directory entry flushed too). A crash at any point leaves
// either no list, the old list or the whole new one, never a truncated list that looks complete.
// Main thread only (blocking file I/O).

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/file_io.h"

namespace hollin::update {

// The data directory is never followed out of. Its own entry and everything below it belong to the
// player: a symbolic link found where the player keeps a folder or a file is removed as a link (what it
// points to is left as it was) and a folder or file of the player's own made in its place, so clearing
// or replacing never reaches outside the directory.

/// Replaces a file as described above. Throws std::filesystem::filesystem_error.
using engine::WriteFileAtomically;
/// Copies `source` over `target` the same way.
void CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);
/// Copies the regular file `source` over `target` (created or emptied, given the source's
/// permissions), as std::filesystem::copy_file with overwrite_existing does, but with the bytes
/// moved inside the kernel and no calls for what is already so. Refuses a target that is the
/// source. A symbolic link at `target` is replaced, not written through. No flush. Throws
/// std::filesystem::filesystem_error.
void CopyFileOver(const std::filesystem::path& source, const std::filesystem::path& target);

/// Writes `bytes` to `target`, replacing it (plain write, no flush); a symbolic link at `target` is
/// replaced, not written through. Throws std::filesystem::filesystem_error.
void WriteWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
/// The whole file as text. Throws std::filesystem::filesystem_error.
std::string ReadWholeFile(const std::filesystem::path& path);

/// Makes the data directory `data_dir` (with or without its final "/") a folder of its own: a symbolic
/// link in its place is removed as a link, then the folder is made if missing (its parents as they
/// are: they are where the player was told to keep its data). Returns whether a link was removed.
/// Throws std::filesystem::filesystem_error.
bool OwnDataDirectory(const std::string& data_dir);
/// Makes every folder from `data_dir` down to `folder` (a folder inside it), as
/// std::filesystem::create_directories does, except that a symbolic link on the way is removed as a
/// link and a folder made in its place. The folders it made are appended to `made`, when given, the
/// outermost first. Throws std::filesystem::filesystem_error, also for a file where a folder belongs.
void MakeFoldersInside(const std::string& data_dir, const std::filesystem::path& folder,
                       std::vector<std::filesystem::path>* made = nullptr);
/// Whether some folder between `data_dir` and `path` (a path inside it) is a symbolic link, so that
/// reaching `path` would leave the directory.
bool PassesThroughLink(const std::string& data_dir, const std::filesystem::path& path);
/// Removes `path` (the data directory `data_dir` or a path inside it) with everything below it, as
/// std::filesystem::remove_all does, but a symbolic link at `path` (given with or without a final "/")
/// is removed as a link, and links below it are removed as links too. A path reached through a link
/// (PassesThroughLink) is not the directory's, and nothing is removed. Returns whether anything was
/// removed. Throws std::filesystem::filesystem_error.
bool RemoveInside(const std::string& data_dir, const std::filesystem::path& path);

/// Whether a path listed in a resource list stays inside the directory it is placed in: relative,
/// "/" separators only, no "." or ".." segment, no drive prefix, no NUL.
bool IsSafeListedPath(std::string_view path);

/// The staging folder of hot update, below the data directory: it mirrors the listed paths.
inline constexpr std::string_view kStagingFolder = "_temp/";
/// Hot update's own bookkeeping below the data directory: the install journal and the downloads in
/// progress.
inline constexpr std::string_view kUpdateFolder = "_update/";

/// Whether a listed path would land on the data directory's own bookkeeping instead of a resource:
/// anything in the staging or bookkeeping folder, or a name at the top that starts with
/// "files.txt" (the list and the temporary files it is written through) or "unity_version". A list
/// naming one would have an update overwrite its own state.
bool IsReservedDataPath(std::string_view path);

/// Whether hot update may act on a listed path: safe (IsSafeListedPath) and not reserved
/// (IsReservedDataPath).
bool IsUsableListedPath(std::string_view path);
/// IsUsableListedPath, and a path refused is logged as an error naming it and `list` (what to call
/// the list).
bool AcceptListedPath(std::string_view path, std::string_view list);

/// The text of the installed "files.txt" below `data_dir`; nothing when there is none. Throws
/// engine::ResourceListError when it is larger than the list limit, std::filesystem::filesystem_error
/// when it cannot be read.
std::optional<std::string> ReadInstalledList(const std::string& data_dir);

}  // namespace hollin::update
