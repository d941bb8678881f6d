/*
 * Joins a canvas graphic to the shared SkeletonPlayer. The public settings reach the player when a
 * state is built: on waking, on new data, or in Update while no state exists yet. Sizes and the
 * painted box come from the data asset and the rectangle alone, so they do not depend on the
 * player.
 */
#include "engine/skeleton/skeleton_graphic.h"

#include "engine/base/time.h"
#include "engine/scene/transform.h"

namespace hollin::engine::skeleton {

namespace {
constexpr float kBoxLine = 2;
}

bool SkeletonGraphic::Initialize(bool overwrite) {
    return player_.Initialize(skeletonDataAsset, initialSkinName, startingAnimation, startingLoop, overwrite);
}

void SkeletonGraphic::SetSkeletonData(const Ref<SkeletonData>& data) {
    skeletonDataAsset.Set(data);
    Initialize(true);
}

void SkeletonGraphic::Awake() {
    Initialize(false);
}

void SkeletonGraphic::Update() {
    // The data may turn up after Awake, so the build is tried again each frame until a state
    // exists.
    if (!player_.state() && !Initialize(false)) return;
    // Freezing skips the whole step, callbacks included, whereas a timeScale of 0 still runs them.
    if (!freeze) player_.Step(*this, Time::deltaTime(), timeScale);
}

void SkeletonGraphic::SetNativeSize() {
    if (RectTransform* rt = rectTransform(); rt && skeletonData())
        rt->SetSizeDelta({skeletonData()->width(), skeletonData()->height()});
}

float SkeletonGraphic::preferredWidth() const {
    const Ref<SkeletonData> d = skeletonData();
    return d ? d->width() : 0;
}

float SkeletonGraphic::preferredHeight() const {
    const Ref<SkeletonData> d = skeletonData();
    return d ? d->height() : 0;
}

void SkeletonGraphic::PaintShape(ui::DrawTarget& painter, const ui::PaintContext& ctx, Vector2 offset,
                                 Color color) const {
    const Rect r{ctx.rect.x + offset.x, ctx.rect.y + offset.y, ctx.rect.width, ctx.rect.height};
    const float line = std::min({kBoxLine, r.width / 2, r.height / 2});
    // A side of zero or less leaves nothing to outline.
    if (!(line > 0)) return;
    painter.FillRect({r.x, r.y, r.width, line}, color, ctx.clip);                                 // bottom
    painter.FillRect({r.x, r.yMax() - line, r.width, line}, color, ctx.clip);                     // top
    // The side strips fit between the bottom and top lines, so a translucent colour is not blended
    // twice at the corners.
    painter.FillRect({r.x, r.y + line, line, r.height - 2 * line}, color, ctx.clip);              // left
    painter.FillRect({r.xMax() - line, r.y + line, line, r.height - 2 * line}, color, ctx.clip);  // right
}

}  // namespace hollin::engine::skeleton
