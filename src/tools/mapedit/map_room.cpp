/*
 * Places, names and draws a single room, and finds the manager that registers it. Position and
 * name are derived from the room's stored cell, name and id, so they are recomputed rather than
 * edited. Drawing goes through the manager's cell registry instead of the stored connections.
 */
#include "tools/mapedit/map_room.h"

#include <fmt/format.h>

#include "engine/base/process_local.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "tools/mapedit/room_manager.h"
#include "tools/mapedit/room_parent.h"

namespace hollin::tools::mapedit {

namespace {

/// The manager last found by any room (class-wide).
engine::Ref<RoomManager>& CachedManager() {
    static engine::ProcessLocal<engine::Ref<RoomManager>> manager{engine::ProcessState::Stage::Host};
    return *manager;
}

bool IsAncestor(const engine::Transform* ancestor, const engine::Transform* of) {
    for (const engine::Transform* t = of->parent(); t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace

engine::Ref<RoomManager> MapRoom::allroom() const {
    if (!transform()) return {};
    engine::Ref<RoomManager>& cached = CachedManager();
    // The ancestor test walks up from this room, so a manager cached by a room of another map is
    // passed over and the search below replaces it.
    if (cached && cached->transform() && IsAncestor(cached->transform(), transform())) return cached;
    for (engine::Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto manager = t->gameObject()->GetComponent<RoomManager>()) {
            cached = manager;
            return manager;
        }
    }
    return {};
}

void MapRoom::AdjustPos(const RoomParent* group) {
    engine::Transform* t = transform();
    if (!t) return;
    engine::Ref<RoomParent> own_group;
    if (!group && t->parent()) {
        own_group = t->parent()->gameObject()->GetComponent<RoomParent>();
        group = own_group.get();
    }
    const float gx = group ? static_cast<float>(group->posx) : 0.0f;
    const float gy = group ? static_cast<float>(group->posy) : 0.0f;
    // Uses the unrounded position. A room at (5, 2) in a group at (3, 1) lands at local (600, 130,
    // 0).
    t->SetLocalPosition({kCellWidth * (room_pos.x - gx), kCellHeight * (room_pos.y - gy), 0});
}

void MapRoom::AdjustName() {
    if (engine::SceneObject* o = gameObject()) o->SetName(fmt::format("{0}({1})", roomname, roomid));
}

void MapRoom::DrawLine(const MapRoom& other, int32_t dx, int32_t dy) const {
    if (!transform() || !other.transform()) return;
    // Leaves a gap at both ends: for rooms at x 0 and 300 in one row the line runs from 31 to 269.
    // The neighbour draws the same stretch backwards.
    const engine::Vector3 offset{31.0f * static_cast<float>(dx), 10.0f * static_cast<float>(dy), 0};
    engine::DebugLines::Draw(transform()->position() + offset, other.transform()->position() - offset);
}

void MapRoom::OnDrawSceneView() {
    engine::Ref<RoomManager> manager = allroom();
    if (!manager) return;
    // The neighbours are the cells next to the room's rounded cell, as for the connections.
    static constexpr int kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const Cell here = cell();
    for (const auto& d : kDirections) {
        const auto next = Neighbour(here, d[0], d[1]);
        // At the edge of the 32-bit range there is no cell on that side.
        if (!next) continue;
        if (auto other = manager->GetPos(next->x, next->y)) DrawLine(*other, d[0], d[1]);
    }
}

}  // namespace hollin::tools::mapedit
