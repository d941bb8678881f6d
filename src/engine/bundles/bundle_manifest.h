#pragma once
// The bundle manifest: the asset "AssetBundleManifest" of the manifest bundle "StreamingAssets".
//
// Stored as JSON text, bundles in build order, each with its full dependency array (every bundle
// it needs, directly or through others, never itself):
//
//   {"bundles": [{"name": "prefabs/common.unity3d", "dependencies": ["sounds/_sounds.unity3d"]},
//                {"name": "sounds/_sounds.unity3d", "dependencies": []}]}
//
// Every name, and every dependency, is a safe relative path (bundle_format.h), appears in
// "bundles" once, and every dependency is itself listed.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/asset.h"

namespace hollin::engine {

struct ManifestEntry {
    std::string name;
    std::vector<std::string> dependencies;
};

class AssetBundleManifest : public Asset {
  public:
    /// The asset's name inside the manifest bundle.
    static constexpr std::string_view kAssetName = "AssetBundleManifest";
    /// The manifest bundle's name, which is also its file name.
    static constexpr std::string_view kBundleName = "StreamingAssets";

    AssetBundleManifest(std::string name, std::vector<ManifestEntry> entries);

    /// Parses the stored JSON. Throws AssetFormatError naming what is wrong.
    static Ref<AssetBundleManifest> Parse(std::string name, std::string_view json);
    /// The stored JSON for `entries` (deterministic: same entries, same bytes).
    static std::string Serialize(const std::vector<ManifestEntry>& entries);

    /// Every bundle name in build order.
    std::vector<std::string> GetAllAssetBundles() const;
    /// The full dependency array of `bundle`; empty for a bundle without any or not listed.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
    const std::vector<ManifestEntry>& entries() const { return entries_; }

  private:
    std::vector<ManifestEntry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace hollin::engine
