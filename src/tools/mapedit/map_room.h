#pragma once
// MapRoom: one room of the map, on its own scene object below the map root (directly or inside a
// group). It keeps its grid cell, its connections and its spawn lists; the map's RoomManager keeps
// the registries. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/editor.h"
#include "tools/mapedit/grid.h"
#include "tools/mapedit/room_records.h"

namespace hollin::tools::mapedit {

class RoomManager;
class RoomParent;

class MapRoom : public engine::Component, public engine::SceneViewDrawer {
  public:
    std::string roomname;
    int32_t roomid = 0;
    std::string desc;
    std::vector<ROOM_NPC> monster_ca;
    std::vector<ROOM_CA> resource_ca;
    std::vector<ROOM_NPC> npc_list;
    float lingqi = 1;
    float hide = 1;
    bool m_has_shop = false;
    /// Grid cell (x, y), unrounded.
    engine::Vector2 room_pos;
    ROOM_CONNECT connect;

    /// The map manager: the first RoomManager among this room's ancestors (its own object excluded),
    /// or empty. The manager found is cached for all rooms; the cache is used only while it is alive
    /// and an ancestor of the asking room, so rooms of two open maps never see each other's manager.
    engine::Ref<RoomManager> allroom() const;

    /// The rounded grid cell.
    Cell cell() const { return CellOf(room_pos); }

    /// Places the room's object on its cell: local position (300 (x - posx), 130 (y - posy), 0)
    /// relative to `group`, or (300 x, 130 y, 0) without one. With no group given, the RoomParent of
    /// the direct parent object is used, if there is one.
    void AdjustPos(const RoomParent* group);
    /// Names the room's object "{roomname}({roomid})".
    void AdjustName();
    /// Draws the connection toward `other`, which lies in direction (dx, dy): a debug line from this
    /// room's position plus (31 dx, 10 dy, 0) to the other's position minus the same.
    void DrawLine(const MapRoom& other, int32_t dx, int32_t dy) const;

    /// Draws the connections to the registered rooms in the four neighbouring cells.
    void OnDrawSceneView() override;
};

}  // namespace hollin::tools::mapedit
