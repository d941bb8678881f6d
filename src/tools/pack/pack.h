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
//
// The game's id goes into `out` as "game_id", before the list; it is not listed, since extraction
// and hot update have no use for it.
//
// With a signing key, "files.txt.sig" (the list's detached Ed25519 signature) is written beside every
// "files.txt", just before it; without one, any old signature there is removed with the old list.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundles/resource_list.h"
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
    std::optional<std::filesystem::path> sign_key;  // Ed25519 private key (PEM) signing the list
    /// The game's id, written as "game_id" into `out`: the player names the game's data folder after
    /// it. Absent: made from the source folder's name (engine/bundles/game_id.h).
    std::optional<std::string> game_id;
};

struct PackReport {
    std::vector<engine::ResourceListEntry> files;  // as listed in files.txt
    std::vector<std::string> skipped;              // source files left out, with the reason
    std::filesystem::path patch_dir;               // where the patch set went, if anywhere
    std::string game_id;                           // as written into "game_id"
};

/// The patch server's folder for a platform: "android/", "ios/", "win/", or "".
std::string PatchPlatformFolder(const std::string& platform);

/// Packs. Throws PackError (see MakePlan for bad input) for a negative version, a game id that is not
/// one, a signing key that
/// cannot be used (checked before anything is written), when an output
/// folder lies inside the source folder, or a write fails or would land outside its output folder.
PackReport Pack(const PackOptions& options);

/// The files "hollin-pack keygen" writes into its folder.
inline constexpr const char* kPrivateKeyFile = "list_signing_key.pem";
inline constexpr const char* kPublicKeyFile = "list_signing_key.pub";

/// Makes a signing key pair in `dir` (created if missing): the private key, readable by its owner
/// only, and the public key as 64 hexadecimal digits and a newline. Refuses to replace either file.
/// Returns the public key's hexadecimal form. Throws PackError.
std::string MakeSigningKeys(const std::filesystem::path& dir);

}  // namespace hollin::tools
