/*
 * Registers the skeleton components under their type names and ties the .skeleton extension to a
 * decoder that hands the asset's bytes to SkeletonData::Parse as text.
 */
#include "engine/skeleton/skeleton_types.h"

#include <string>

#include "engine/bundles/asset_decoders.h"
#include "engine/scene/component_types.h"
#include "engine/skeleton/skeleton_fields.h"

namespace hollin::engine::skeleton {

namespace {

Ref<Asset> DecodeSkeleton(const std::string& name, AssetBytes bytes) {
    // The view covers the bytes in place and carries their size, so they need no terminating zero.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return SkeletonData::Parse(name, text);
}

}  // namespace

void RegisterSkeletonTypes() {
    DefineComponent<SkeletonRenderer>("SkeletonRenderer").Fields().Register();
    DefineComponent<SkeletonAnimation>("SkeletonAnimation").Fields().Register();
    DefineComponent<SkeletonGraphic>("SkeletonGraphic").Fields().Register();
    AssetDecoders::Register(".skeleton", DecodeSkeleton);
}

}  // namespace hollin::engine::skeleton
