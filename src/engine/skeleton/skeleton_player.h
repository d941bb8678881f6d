#pragma once
// What the skeleton components share: their skeleton data, skin, animation state and time scale, the
// starting animation, and the per-frame step with its update callbacks.
//
// The state is built when the data is first available (the component's creation, or the first frame
// after the data reference finds its asset, or SetData): a skin the data does not have falls back to its
// first skin, and the starting animation (if any, and known to the data) is set on track 0. Each frame
// the state advances by the frame's game time x the component's time scale; then the update callback
// runs, and the complete callback after it. Main thread only.

#include <functional>
#include <string>

#include "engine/bundles/asset_ref.h"
#include "engine/scene/component.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_data.h"

namespace hollin::engine::skeleton {

/// A component's update callback, called with the component.
using SkeletonUpdate = std::function<void(const Ref<Component>& component)>;

class SkeletonPlayer {
  public:
    /// Builds the state when it is missing (or always, with `overwrite`) and the data is available.
    /// Returns whether a state exists afterwards.
    bool Initialize(const AssetRef<SkeletonData>& data, const std::string& skin, const std::string& animation,
                    bool loop, bool overwrite);
    /// Advances by `delta` game seconds x `timeScale` and runs the update callbacks with `owner`.
    void Step(Component& owner, float delta, float timeScale);

    const Ref<AnimationState>& state() const { return state_; }
    const std::string& skin() const { return skin_; }
    /// Throws std::invalid_argument for a skin the data does not have, or before the data is loaded.
    void SetSkin(const std::string& name);

    SkeletonUpdate updateLocal, updateComplete;

  private:
    Ref<AnimationState> state_;
    std::string skin_;
};

}  // namespace hollin::engine::skeleton
