/*
 * Hands the settings of the non-UI skeleton components to their player. Awake and SetSkeletonData
 * call the virtual Initialize, so a SkeletonAnimation is built with its own starting animation,
 * while a plain renderer passes an empty name and starts none. Only SkeletonAnimation steps the
 * player.
 */
#include "engine/skeleton/skeleton_renderer.h"

#include <stdexcept>

#include "engine/base/time.h"

namespace hollin::engine::skeleton {

bool SkeletonRenderer::Initialize(bool overwrite) {
    return player_.Initialize(skeletonDataAsset, initialSkinName, {}, false, overwrite);
}

void SkeletonRenderer::SetSkeletonData(const Ref<SkeletonData>& data) {
    skeletonDataAsset.Set(data);
    Initialize(true);
}

void SkeletonRenderer::Awake() {
    Initialize(false);
}

bool SkeletonAnimation::Initialize(bool overwrite) {
    return player_.Initialize(skeletonDataAsset, initialSkinName, AnimationName, loop, overwrite);
}

void SkeletonAnimation::SetAnimationName(const std::string& name) {
    const Ref<AnimationState>& s = player_.state();
    if (!s) throw std::invalid_argument("SkeletonAnimation: the skeleton has no data yet");
    if (name.empty())
        s->ClearTrack(0);
    else
        s->SetAnimation(0, name, loop);
    // Stored last, so a name that SetAnimation throws for leaves the setting as it was. Later
    // rebuilds start with the stored name.
    AnimationName = name;
}

void SkeletonAnimation::Update() {
    if (!player_.state() && !Initialize(false)) return;
    player_.Step(*this, Time::deltaTime(), timeScale);
}

}  // namespace hollin::engine::skeleton
