#pragma once
// The packer: from a game source folder (layout in pack_plan.h) to a streaming-assets folder.
//
// Output, below `out`: every bundle at its name, the manifest bundle "StreamingAssets" (asset
// "AssetBundleManifest": every bundle in name order with its full dependency array), script bundles
// under "lua/" with scrambled bytes, and "files.txt" listing all of them in path order. The old
// "files.txt" is removed first and the new one written last, through a temporary file, so its
// presence means a complete set. With a patch folder, the same files and list are laid out below
// `patch_out` + the platform folder ("android/", "ios/", "win/", or none) as a patch server serves
// them. The same input gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/resource_list.h"
#include "tools/pack/pack_io.h"
#include "tools/pack/pack_plan.h"

namespace hollin::tools {

struct PackOptions {
    std::filesystem::path source;
    std::filesystem::path out;
    std::optional<std::filesystem::path> patch_out;
    std::string platform;      // "android", "ios", "win"; anything else: no platform folder
    std::int64_t version = 1;  // the list's version, first line of files.txt; 0 or more
    bool progress = false;     // draw a progress bar on stderr
};

struct PackReport {
    std::vector<engine::ResourceListEntry> files;  // as listed in files.txt
    std::vector<std::string> skipped;              // source files left out, with the reason
    std::filesystem::path patch_dir;               // where the patch set went, if anywhere
};

/// The patch server's folder for a platform: "android/", "ios/", "win/", or "".
std::string PatchPlatformFolder(const std::string& platform);

/// Packs. Throws PackError (see MakePlan for bad input) for a negative version, when an output
/// folder lies inside the source folder, or a write fails or would land outside its output folder.
PackReport Pack(const PackOptions& options);

}  // namespace hollin::tools
