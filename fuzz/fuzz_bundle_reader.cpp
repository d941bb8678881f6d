// The bundle reader, from memory as a fetched bundle arrives. The first byte chooses the mode:
//  - an archive: opening either refuses it with BundleError or gives a bundle whose every asset
//    either loads or fails with BundleError; the decoders for sounds, images, documents and the
//    manifest all run on whatever the archive holds;
//  - a "bundle.json" text alone: read or refused with BundleHeaderError; what is read writes out
//    and reads back the same;
//  - a manifest text alone: read or refused with AssetFormatError.
// Nothing else may escape, and nothing may be inflated past the bundle bounds (bundle_limits.h).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/log.h"
#include "engine/bundles/asset_formats.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_format.h"
#include "engine/bundles/bundle_manifest.h"

namespace {

using namespace hollin::engine;

void OpenArchive(const std::uint8_t* data, std::size_t size) {
    Ref<Bundle> bundle;
    try {
        bundle = Bundle::LoadFromMemory(Bytes(data, data + size), "fuzz.unity3d");
    } catch (const BundleError&) {
        return;
    }
    for (const std::string& name : bundle->assetNames()) {
        if (!bundle->Contains(name)) std::abort();
        try {
            bundle->LoadAsset(name);
        } catch (const BundleError&) {
        }
    }
    bundle->Unload(true);
}

void ReadHeader(std::string_view text) {
    BundleHeader header;
    try {
        header = ParseBundleHeader(text);
    } catch (const BundleHeaderError&) {
        return;
    }
    const BundleHeader again = ParseBundleHeader(SerializeBundleHeader(header));
    if (again.name != header.name || again.is_scene != header.is_scene || again.assets != header.assets)
        std::abort();
}

void ReadManifest(std::string_view text) {
    try {
        const Ref<AssetBundleManifest> manifest = AssetBundleManifest::Parse("AssetBundleManifest", text);
        const Ref<AssetBundleManifest> again = AssetBundleManifest::Parse(
            "AssetBundleManifest", AssetBundleManifest::Serialize(manifest->entries()));
        if (again->GetAllAssetBundles() != manifest->GetAllAssetBundles()) std::abort();
    } catch (const AssetFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            OpenArchive(data + 1, size - 1);
            break;
        case 1:
            ReadHeader(rest);
            break;
        case 2:
            ReadManifest(rest);
            break;
    }
    return 0;
}
