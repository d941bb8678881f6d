#pragma once
// Registers the map tool's components (MapRoom, RoomManager, RoomParent, EditMapTool) with the
// engine's component type registry, so that a map is a JSON template or scene like any other. The
// value records ROOM_CONNECT, ROOM_NPC and ROOM_CA are fields of MapRoom, stored as JSON objects.
// Calling it again is harmless.

namespace hollin::tools::mapedit {

void RegisterMapEditTypes();

}  // namespace hollin::tools::mapedit
