#pragma once
// RoomParent: a group of rooms. The group object sits on a grid cell of its own; its rooms are placed
// relative to it. Main thread only.

#include <cstdint>

#include "engine/scene/component.h"

namespace hollin::tools::mapedit {

class RoomParent : public engine::Component {
  public:
    /// The group's own grid cell.
    int32_t posx = 0;
    int32_t posy = 0;

    /// Snaps the group to the grid cell nearest its local position (halves to even), keeping its z,
    /// then gives every room among its descendants (inactive ones included) the cell its position now
    /// rounds to, and places the room on it. The registries are not touched: they follow on the next
    /// rebuild.
    void Adjust();
};

}  // namespace hollin::tools::mapedit
