/*
 * Turns a ring of items and shades them by depth. SetIndex converts an index to an angle through
 * GetSingleAngle and hands it to SetAngle, which does the turning, the counter-turning and the
 * shading. Start samples minz before its own SetAngle call, because the shading is measured from
 * the pose the ring had before it was turned.
 */
#include "views/widgets/game_choose_rotation.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/transform.h"
#include "engine/spatial/renderer.h"

namespace hollin::views::widgets {

void GameChooseRotation::Start() {
    if (obj) {
        engine::Transform& ring = *obj->transform();
        if (start_obj >= 0 && start_obj < ring.childCount())
            minz = ring.GetChild(start_obj)->position().z;
        else
            engine::Log::Warning(
                fmt::format("GameChooseRotation on '{}': start_obj {} names no child of '{}'",
                            gameObject()->Name(), start_obj, obj->Name()));
    }
    SetAngle(angle);
}

float GameChooseRotation::GetSingleAngle() const {
    const int n = obj ? obj->transform()->childCount() : 0;
    return n == 0 ? 0.0f : 360.0f / static_cast<float>(n);
}

void GameChooseRotation::SetIndex(std::int32_t index) {
    start_obj = index;
    // With 12 children, index 3 turns the ring to 30 x 3 = 90 degrees.
    SetAngle(GetSingleAngle() * static_cast<float>(index));
}

void GameChooseRotation::SetChildCount(float count) {
    if (!obj) return;
    engine::Transform& ring = *obj->transform();
    for (int i = 0; i < ring.childCount(); ++i)
        ring.GetChild(i)->gameObject()->SetActive(static_cast<float>(i) < count);
}

void GameChooseRotation::SetAngle(float val) {
    angle = val;
    if (!obj) return;
    engine::Transform& ring = *obj->transform();
    engine::Vector3 e = ring.localEulerAngles();
    ring.SetLocalEulerAngles({e.x, angle, e.z});
    // The ring has to be turned before this loop, since each child's world z read below depends on
    // it.
    for (int i = 0; i < ring.childCount(); ++i) {
        engine::Transform& child = *ring.GetChild(i);
        e = child.localEulerAngles();
        child.SetLocalEulerAngles({e.x, -angle, e.z});
        // Brightness falls evenly with distance in either direction: 1.5 units from minz gives 1 -
        // 1.5 / 3 = 0.5, while 4 units gives about -0.33, which is raised to 0. Each sprite keeps
        // its own alpha.
        float b = 1.0f - std::fabs(minz - child.position().z) / 3.0f;
        if (b <= 0) b = 0;
        for (const auto& sprite : child.gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
            sprite->color = {b, b, b, sprite->color.a};
    }
}

}  // namespace hollin::views::widgets
