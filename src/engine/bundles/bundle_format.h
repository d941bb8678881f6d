#pragma once
// The bundle archive format, shared by the reader (Bundle) and the writer (BundleWriter).
//
// A bundle is a ZIP archive, file extension ".unity3d" (the manifest bundle's file is named
// "StreamingAssets" without one). It holds the entry "bundle.json" and one entry per asset, under
// the asset's name:
//
//   {"format": 1, "name": "prefabs/common.unity3d", "isScene": false,
//    "assets": ["Prefabs/common/Button.prefab", "Prefabs/common/text_for_rich.prefab"]}
//
//   format   the format version; readers refuse versions they do not know
//   name     the bundle's name as built (its path below the bundle root, lower case)
//   isScene  whether the bundle holds scenes
//   assets   the asset names in build order; each names an entry of the archive, once
//
// Entry names and asset names are relative paths with "/" separators (IsSafeEntryName). Entries not
// listed in "assets" are ignored, but must still have safe, unique names.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hollin::engine {

inline constexpr std::string_view kBundleHeaderEntry = "bundle.json";
inline constexpr std::string_view kBundleExtension = ".unity3d";
inline constexpr int kBundleFormatVersion = 1;

struct BundleHeader {
    std::string name;
    bool is_scene = false;
    std::vector<std::string> assets;
};

/// "bundle.json" is malformed. The message says what is wrong, without the file's name.
class BundleHeaderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The "bundle.json" text for `header` (deterministic).
std::string SerializeBundleHeader(const BundleHeader& header);
/// Parses and checks "bundle.json": known format, string name, boolean isScene, an array of safe,
/// distinct asset names. Throws BundleHeaderError.
BundleHeader ParseBundleHeader(std::string_view json);

/// True when `name` is a relative path that stays inside its root: not empty, no leading "/",
/// no "\", no NUL, no drive prefix such as "C:", no empty, "." or ".." segment, no trailing "/".
bool IsSafeEntryName(std::string_view name);

}  // namespace hollin::engine
