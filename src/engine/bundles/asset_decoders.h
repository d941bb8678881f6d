#pragma once
// The registry that turns an asset's stored bytes into an asset object, keyed by the asset's name.
//
// The key of an asset name is its extension from the last "." of its last path component,
// lower-cased and with the dot (".png" for "Textures/Icon.PNG"); a name without an extension is
// its own key ("AssetBundleManifest"). Names whose key has no decoder become TextAsset.
//
// Defaults: ".wav" AudioClip, ".png" Texture2D, ".ttf" Font, ".prefab" and ".scene" DocumentAsset
// (checked to be JSON within the document bounds of json_limits.h), "AssetBundleManifest" the
// bundle manifest. Other code (the engine core for templates and scenes) replaces a decoder by
// registering the same key again.
//
// Threading: register on the main thread at start-up; decoding runs wherever bundles are read
// (the main thread).

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/asset.h"

namespace hollin::engine {

/// Builds an asset from its stored name and bytes. Throws AssetFormatError (asset_formats.h) when
/// the bytes are not what the name promises; must not return an empty reference.
using AssetDecoder = std::function<Ref<Asset>(const std::string& name, AssetBytes bytes)>;

class AssetDecoders {
  public:
    /// Installs `decoder` for `key` (".ext" or a whole extension-less name), replacing any earlier.
    static void Register(std::string key, AssetDecoder decoder);
    /// Removes the decoder for `key`; its assets become TextAsset.
    static void Unregister(const std::string& key);
    /// Back to the default decoders only (tests).
    static void RestoreDefaults();
    /// The key of a stored asset name (see above).
    static std::string KeyOf(std::string_view asset_name);
    /// Decodes with the registered decoder for the name's key, or makes a TextAsset.
    static Ref<Asset> Decode(const std::string& name, AssetBytes bytes);
};

}  // namespace hollin::engine
