/*
 * Builds and advances the animation state behind the skeleton components. An empty state_ means
 * nothing is built: Initialize then tries to build, Step does nothing and SetSkin throws. Callers
 * pass their settings in on each call, as the player keeps only the state, the chosen skin and the
 * callbacks.
 */
#include "engine/skeleton/skeleton_player.h"

#include <stdexcept>

#include "engine/scene/isolated_call.h"

namespace hollin::engine::skeleton {

bool SkeletonPlayer::Initialize(const AssetRef<SkeletonData>& data, const std::string& skin,
                                const std::string& animation, bool loop, bool overwrite) {
    if (state_ && !overwrite) return true;
    const Ref<SkeletonData> d = data.get();
    if (!d) {
        // Overwriting without data drops the old state too, so no animation of the former data
        // plays on.
        state_ = {};
        return false;
    }
    state_ = MakeRef<AnimationState>(d);
    // The fallback needs data with at least one skin.
    skin_ = d->HasSkin(skin) ? skin : d->skins().front();
    if (!animation.empty() && d->FindAnimation(animation)) state_->SetAnimation(0, animation, loop);
    return true;
}

void SkeletonPlayer::Step(Component& owner, float delta, float timeScale) {
    if (!state_) return;
    // A negative scale counts as 0, so it cannot turn time backwards.
    state_->Update(delta * (timeScale > 0 ? timeScale : 0));
    const Ref<Component> self(&owner);
    for (const SkeletonUpdate* callback : {&updateLocal, &updateComplete}) {
        // The copy keeps the function alive while it runs, even if the callback replaces or clears
        // its own slot.
        const SkeletonUpdate call = *callback;
        if (call) RunComponentHook("the skeleton update callback", owner, [&] { call(self); });
    }
}

void SkeletonPlayer::SetSkin(const std::string& name) {
    if (!state_) throw std::invalid_argument("the skeleton has no data yet");
    if (!state_->data()->HasSkin(name))
        throw std::invalid_argument("the skeleton '" + state_->data()->Name() + "' has no skin \"" + name +
                                    "\"");
    skin_ = name;
}

}  // namespace hollin::engine::skeleton
