#pragma once
// The skeleton components outside the UI: SkeletonRenderer holds a skeleton (its data and skin) as a
// renderer with a sorting layer and order; SkeletonAnimation adds an animation state that plays in game
// time, with a starting animation on track 0. Headless, nothing is drawn (renderers outside canvases are
// not in snapshots); the state's timing and events are real. Main thread only.

#include <string>

#include "engine/skeleton/skeleton_player.h"
#include "engine/spatial/renderer.h"

namespace hollin::engine::skeleton {

class SkeletonRenderer : public Renderer {
  public:
    std::string TypeName() const override { return "SkeletonRenderer"; }

    // Settings, read by the component type registry under these names.
    AssetRef<SkeletonData> skeletonDataAsset;
    std::string initialSkinName;

    /// The data, once the reference has found it.
    Ref<SkeletonData> skeletonData() const { return skeletonDataAsset.get(); }
    const std::string& skin() const { return player_.skin(); }
    /// Throws std::invalid_argument for a skin the data does not have.
    void SetSkin(const std::string& name) { player_.SetSkin(name); }
    /// Builds the skeleton (again, with `overwrite`) from the current settings; false without data.
    virtual bool Initialize(bool overwrite);
    /// Uses `data` from now on and builds the skeleton anew.
    void SetSkeletonData(const Ref<SkeletonData>& data);

  protected:
    void Awake() override;

    SkeletonPlayer player_;
};

class SkeletonAnimation : public SkeletonRenderer {
  public:
    std::string TypeName() const override { return "SkeletonAnimation"; }

    /// The starting animation, set on track 0 when the skeleton is built.
    std::string AnimationName;
    bool loop = false;
    float timeScale = 1;

    /// Empty until the skeleton is built.
    const Ref<AnimationState>& state() const { return player_.state(); }
    /// Sets `name` on track 0 with `loop` (empty clears the track). Throws std::invalid_argument for an
    /// animation the data does not have, or before the data is loaded.
    void SetAnimationName(const std::string& name);
    bool Initialize(bool overwrite) override;

    SkeletonUpdate& UpdateLocal() { return player_.updateLocal; }
    SkeletonUpdate& UpdateComplete() { return player_.updateComplete; }

  protected:
    void Update() override;
};

}  // namespace hollin::engine::skeleton
