#pragma once
// What the packer makes of a game source folder: which bundle each file goes to, under which
// asset name. Paths here are relative to the source folder, with "/" separators.
//
// Source layout, the project layout the editor mode runs as loose files too (top-level folder names
// match without regard to case):
//   Hollin/Lua/**.lua       scripts. Bundle "lua/<key>.unity3d", asset "<file>.lua.bytes", with
//                           <key> "lua" for Hollin/Lua/<file>.lua and "lua_<dir>" (lower case,
//                           "/" -> "_") for Hollin/Lua/<dir>/<file>.lua. Other files under Hollin/
//                           are skipped. A top-level Lua/ folder (scripts outside Hollin/) is refused.
//   Prefabs/<dir>/*         templates: "prefabs/<dir>.unity3d"; files directly in Prefabs/ go to
//                           "prefabs/_prefabs.unity3d", files directly in Prefabs/textureprefab/ to
//                           "prefabs/textureprefab/.unity3d" (where a texture path without a
//                           folder looks).
//   Scenes/<path>.scene     one scene bundle each: "scenes/<path>.unity3d".
//   <Folder>/<dir>/*        any other folder (Sounds, Textures, Fonts, ...): "<folder>/<dir>.unity3d",
//                           files directly in it "<folder>/_<folder>.unity3d".
//   tests/                  the project's own tests: skipped.
// Bundle names are lower case. Assets keep their source path as their stored name (the script
// assets excepted, which are named as above), so a reference to "Textures/icon/a.png" names the
// asset itself. Hidden entries (".name") and files at the top of the source folder are skipped.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::tools {

/// Where a project keeps its scripts, below the project folder.
inline constexpr std::string_view kProjectScriptFolder = "Hollin/Lua";

/// Bad input or a failed write. what() names the file concerned.
class PackError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class BundleKind { Assets, Scene, Script };

struct Placement {
    std::string bundle;      // "prefabs/common.unity3d"
    std::string asset_name;  // the stored name
    BundleKind kind = BundleKind::Assets;
};

/// Where the file at `rel` goes, or nothing when the packer skips it.
std::optional<Placement> Place(std::string_view rel);

/// The script bundle key of a script name ("logic/battle/skill.lua" -> "lua_logic_battle").
std::string ScriptBundleKey(std::string_view script);
/// The asset name of a script ("logic/battle/skill.lua" -> "skill.lua.bytes", "Main" -> "Main.lua.bytes").
std::string ScriptAssetName(std::string_view script);

struct PlannedAsset {
    std::string name;            // stored name
    std::string source;          // relative source path
    std::filesystem::path path;  // file to read
};

struct PlannedBundle {
    std::string name;
    BundleKind kind = BundleKind::Assets;
    std::vector<PlannedAsset> assets;       // in source path order
    std::vector<std::string> dependencies;  // full dependency array, in bundle order
};

struct Plan {
    std::vector<PlannedBundle> bundles;  // sorted by name
    std::vector<std::string> skipped;    // relative paths that were left out, with the reason
};

/// Walks `source` (sorted, symbolic links to directories not followed) and groups its files into
/// bundles, then records the dependencies that templates and scenes have on other bundles.
/// Throws PackError for a path that is unsafe as an asset or bundle name, a link that leads out of
/// the source folder, two assets of one bundle with the same short name, a scene folder holding
/// something other than scenes, or a template or scene that is not JSON.
Plan MakePlan(const std::filesystem::path& source);

}  // namespace hollin::tools
