#include "engine/skeleton/skeleton_types.h"

#include <string>

#include "engine/bundles/asset_decoders.h"
#include "engine/scene/component_types.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace hollin::engine::skeleton {

namespace {

Ref<Asset> DecodeSkeleton(const std::string& name, Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return SkeletonData::Parse(name, text);
}

template <class T>
DefineComponent<T>& SkeletonFields(DefineComponent<T>& d) {
    return d.template Field<AssetRef<SkeletonData>>("skeletonDataAsset", &T::skeletonDataAsset)
        .template Field<std::string>("initialSkinName", &T::initialSkinName);
}

}  // namespace

void RegisterSkeletonTypes() {
    {
        DefineComponent<SkeletonRenderer> d("SkeletonRenderer");
        SkeletonFields(d).Register();
    }
    {
        DefineComponent<SkeletonAnimation> d("SkeletonAnimation");
        SkeletonFields(d)
            .Field("AnimationName", &SkeletonAnimation::AnimationName)
            .Field("loop", &SkeletonAnimation::loop)
            .Field("timeScale", &SkeletonAnimation::timeScale)
            .Register();
    }
    {
        DefineComponent<SkeletonGraphic> d("SkeletonGraphic");
        SkeletonFields(d)
            .template Field<Color>("color", &ui::Graphic::color)
            .template Field<bool>("raycastTarget", &ui::Graphic::raycastTarget)
            .Field("startingAnimation", &SkeletonGraphic::startingAnimation)
            .Field("startingLoop", &SkeletonGraphic::startingLoop)
            .Field("timeScale", &SkeletonGraphic::timeScale)
            .Field("freeze", &SkeletonGraphic::freeze)
            .Register();
    }
    AssetDecoders::Register(".skeleton", DecodeSkeleton);
}

}  // namespace hollin::engine::skeleton
