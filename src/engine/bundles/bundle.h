#pragma once
// A loaded bundle: an archive of assets (format in bundle_format.h) opened for reading.
//
// Opening reads and checks the archive's directory (against the bounds of bundle_limits.h, before
// anything is inflated) and its "bundle.json"; assets are read and decoded on demand, once: loading
// the same asset again gives the same object until the bundle is unloaded. Everything here runs on
// the main thread.
//
// Asset look-up by name, first match in bundle order at each step:
//   1. the name as stored ("Prefabs/common/Button.prefab");
//   2. the stored name's last path component ("Button.prefab");
//   3. either of them compared without regard to ASCII case.
// So callers may use the short names that the loaders build while the stored names stay unique
// across a whole build.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/object.h"
#include "engine/bundles/zip_archive.h"

namespace hollin::engine {

class BundleRequest;

/// A bundle that cannot be opened or an asset that cannot be read from it. what() names the
/// bundle's file (or URL) and, for an asset, the asset.
class BundleError : public std::runtime_error {
  public:
    BundleError(const std::string& source, const std::string& reason);
    const std::string& source() const { return source_; }

  private:
    std::string source_;
};

class Bundle : public Object {
  public:
    /// Opens the bundle file at `path`. The file stays open until the bundle is unloaded or freed.
    /// Throws BundleError for a missing, damaged, truncated or foreign file, or one that would
    /// unpack to more than the bundle bounds allow.
    static Ref<Bundle> LoadFromFile(const std::filesystem::path& path);
    /// Opens a bundle held in memory; `source` names it in errors (a URL, for instance).
    static Ref<Bundle> LoadFromMemory(Bytes bytes, std::string source);
    /// Reads the file on the web worker and opens it on the main thread when the frame loop pumps
    /// completions (WebClient::PumpCompletions). Never throws for a bad file: the request completes
    /// with an error.
    static Ref<BundleRequest> LoadFromFileAsync(const std::filesystem::path& path);
    /// Fetches a bundle through a web request (http, https, file) and opens it as above.
    static Ref<BundleRequest> LoadFromUrl(const std::string& url);

    /// The name the bundle was built under ("prefabs/common.unity3d", "StreamingAssets").
    const std::string& builtName() const { return Name(); }
    bool isScene() const { return is_scene_; }
    /// Every asset name, as stored, in build order.
    const std::vector<std::string>& assetNames() const { return names_; }
    /// The file path or URL the bundle was opened from.
    const std::string& source() const { return source_; }

    bool Contains(std::string_view name) const { return Find(name) >= 0; }
    /// The asset for `name` (look-up rules above), or empty when there is none or the bundle is
    /// unloaded. Throws BundleError when the stored bytes are damaged or not of the kind the
    /// name says.
    Ref<Asset> LoadAsset(std::string_view name);
    /// As LoadAsset, but empty when the asset is not a T.
    template <class T>
    Ref<T> LoadAsset(std::string_view name) {
        return RefCast<T>(LoadAsset(name));
    }
    /// Every asset in build order.
    std::vector<Ref<Asset>> LoadAllAssets();

    /// The asset of this name (look-up rules above) from the first bundle, oldest first, among those
    /// opened and not yet unloaded that has one; empty when none has. A bundle whose stored bytes are
    /// damaged is logged and skipped. Main thread only.
    static Ref<Asset> LoadFromOpenBundles(std::string_view name);

    /// Closes the archive and destroys this bundle object (Refs to it turn empty). With
    /// `destroyLoadedAssets` the assets it handed out are destroyed too; otherwise they stay
    /// valid for whoever holds them. A second call does nothing.
    void Unload(bool destroyLoadedAssets);

    // Use the factories; public only for MakeRef.
    Bundle(ZipReader reader, std::string source);
    ~Bundle() override;

  private:
    int Find(std::string_view name) const;

    std::string source_;
    ZipReader reader_;
    bool is_scene_ = false;
    std::vector<std::string> names_;
    std::vector<std::size_t> entry_of_;  // asset index -> archive entry index
    std::unordered_map<std::string, int> exact_, short_, folded_;
    std::map<std::size_t, Ref<Asset>> loaded_;  // asset index -> asset handed out
    bool unloaded_ = false;
};

}  // namespace hollin::engine
