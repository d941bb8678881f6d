#include "tools/mapedit/room_parent.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "tools/mapedit/grid.h"
#include "tools/mapedit/map_room.h"

namespace hollin::tools::mapedit {

void RoomParent::Adjust() {
    engine::Transform* t = transform();
    if (!t) return;
    const engine::Vector3 p = t->localPosition();
    posx = RoundHalfEven(p.x / kCellWidth);
    posy = RoundHalfEven(p.y / kCellHeight);
    const engine::Vector3 snapped{kCellWidth * static_cast<float>(posx),
                                  kCellHeight * static_cast<float>(posy), p.z};
    t->SetLocalPosition(snapped);
    for (auto& room : gameObject()->GetComponentsInChildren<MapRoom>(true)) {
        // Uses the snapped group position, not the old p, so a room's cell reflects where the
        // group now sits. Halves go to the even cell: 2.5 gives 2 and 3.5 gives 4.
        const engine::Vector3 q = snapped + room->transform()->localPosition();
        room->room_pos = {static_cast<float>(RoundHalfEven(q.x / kCellWidth)),
                          static_cast<float>(RoundHalfEven(q.y / kCellHeight))};
        room->AdjustPos(nullptr);
    }
}

}  // namespace hollin::tools::mapedit
