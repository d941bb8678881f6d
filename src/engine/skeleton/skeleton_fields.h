#pragma once
// The skeleton components' field lists (see scene/field_list.h), for the type registry and the
// script faces. Main thread only.

#include <tuple>

#include "engine/scene/field_list.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace hollin::engine {

/// Scripts set the data through SetSkeletonData, which builds the skeleton anew.
template <>
struct ComponentFields<skeleton::SkeletonRenderer> {
    using C = skeleton::SkeletonRenderer;
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("skeletonDataAsset", &C::skeletonDataAsset).ScriptSetter(&C::SetSkeletonData),
            DeclareField("initialSkinName", &C::initialSkinName)};
    }
};

template <>
struct ComponentFields<skeleton::SkeletonAnimation> {
    using Base = skeleton::SkeletonRenderer;
    using C = skeleton::SkeletonAnimation;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("AnimationName", &C::AnimationName).ScriptSetter(&C::SetAnimationName),
                          DeclareField("loop", &C::loop), DeclareField("timeScale", &C::timeScale)};
    }
};

/// A skeleton graphic is a graphic in the UI but a plain component to scripts: of the graphic's
/// fields they see the colour.
template <>
struct ComponentFields<skeleton::SkeletonGraphic> {
    using C = skeleton::SkeletonGraphic;
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("skeletonDataAsset", &C::skeletonDataAsset).ScriptSetter(&C::SetSkeletonData),
            DeclareField("initialSkinName", &C::initialSkinName),
            DeclareField("color", &C::color),
            DeclareField("raycastTarget", &C::raycastTarget)
                .NotForScripts("scripts see a skeleton graphic as a component, not as a graphic"),
            DeclareField("startingAnimation", &C::startingAnimation),
            DeclareField("startingLoop", &C::startingLoop),
            DeclareField("timeScale", &C::timeScale),
            DeclareField("freeze", &C::freeze)};
    }
};

}  // namespace hollin::engine
