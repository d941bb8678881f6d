// Util: screen and world hit tests.

#include <array>
#include <stdexcept>

#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/physics.h"
#include "script/util/util.h"

namespace hollin::script {

namespace {
/// The x bounds from the bottom-left and bottom-right corners, the y bounds from the bottom-left and
/// top-left ones; corners in the order bottom-left, top-left, top-right, bottom-right.
bool InCorners(engine::Vector3 pos, const std::array<engine::Vector3, 4>& c) {
    return c[0].x <= pos.x && pos.x <= c[3].x && c[0].y <= pos.y && pos.y <= c[1].y;
}
}  // namespace

bool Util::WorldPosInRect(engine::Vector3 pos, const engine::RectTransform& rect) {
    return InCorners(pos, rect.GetWorldCorners());
}

bool Util::WorldPosInRectRotated(engine::Vector3 pos, const engine::RectTransform& rect) {
    const engine::Rect r = rect.rect();
    const std::array<engine::Vector3, 4> local = {
        engine::Vector3{r.xMin(), r.yMin(), 0}, engine::Vector3{r.xMin(), r.yMax(), 0},
        engine::Vector3{r.xMax(), r.yMax(), 0}, engine::Vector3{r.xMax(), r.yMin(), 0}};
    return InCorners(rect.InverseTransformPoint(pos), local);
}

engine::Ref<engine::SceneObject> Util::Click3DObject(engine::Vector3 screen_pos,
                                                     const engine::Ref<engine::Object>& camera_3d,
                                                     float dis) {
    const engine::Ref<engine::Camera> camera = engine::RefCast<engine::Camera>(camera_3d);
    if (!camera) throw std::invalid_argument("Util.Click3DObject: camera_3d is not a live camera");
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(screen_pos), dis,
                                              engine::LayerMask::GetMask({"3D"}));
    if (!hit) return {};
    return engine::Ref<engine::SceneObject>(hit->collider->gameObject());
}

}  // namespace hollin::script
