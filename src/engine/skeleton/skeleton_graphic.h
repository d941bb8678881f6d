#pragma once
// The skeleton component of the UI: a graphic that plays a skeleton's animations like SkeletonAnimation
// and, in snapshots, draws a box (its rectangle's outline, two pixels wide, in its colour) where the
// skeleton would be. Its preferred size is the skeleton's size. Main thread only.

#include <string>

#include "engine/skeleton/skeleton_player.h"
#include "engine/ui/graphic.h"

namespace hollin::engine::skeleton {

class SkeletonGraphic : public ui::Graphic {
  public:
    std::string TypeName() const override { return "SkeletonGraphic"; }

    // Settings, read by the component type registry under these names.
    AssetRef<SkeletonData> skeletonDataAsset;
    std::string initialSkinName;
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;
    /// True holds the animation still.
    bool freeze = false;

    Ref<SkeletonData> skeletonData() const { return skeletonDataAsset.get(); }
    const Ref<AnimationState>& state() const { return player_.state(); }
    const std::string& skin() const { return player_.skin(); }
    void SetSkin(const std::string& name) { player_.SetSkin(name); }
    bool Initialize(bool overwrite);
    void SetSkeletonData(const Ref<SkeletonData>& data);

    SkeletonUpdate& UpdateLocal() { return player_.updateLocal; }
    SkeletonUpdate& UpdateComplete() { return player_.updateComplete; }

    /// Sets the rectangle's size to the skeleton's.
    void SetNativeSize();
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    void PaintShape(ui::DrawTarget& painter, const ui::PaintContext& ctx, Vector2 offset,
                    Color color) const override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    SkeletonPlayer player_;
};

}  // namespace hollin::engine::skeleton
