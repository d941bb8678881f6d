#pragma once
// Loose files of the project's asset folder, as the editor loaders read them.
//
// Loaders build project paths in lower case ("prefabs/loading/LoadingPanel.prefab") while projects
// name their folders as they like ("Prefabs/loading/..."); the authoring tool's file system does
// not tell the two apart. So each path segment is matched exactly first and, failing that, without
// regard to ASCII case. Main thread only (reads the file system).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hollin::assets {

/// The existing file or folder that `relative` names below `root` (exact segments preferred, then
/// case-insensitive ones); nothing when there is none. An absolute `relative` is taken as it is.
std::optional<std::filesystem::path> ResolveProjectPath(const std::filesystem::path& root,
                                                        const std::string& relative);

/// Every "*.prefab" file below the folder `relative` of `root`, through all subfolders, as full
/// paths in sorted order; none when the folder does not exist.
std::vector<std::string> FindProjectTemplates(const std::filesystem::path& root, const std::string& relative);

}  // namespace hollin::assets
