/*
 * Ties the map tool's component classes to the type and field names used in map files. MapDocument
 * runs it before building a scene, and both loading and saving depend on the table it fills.
 */
#include "tools/mapedit/map_edit_types.h"

#include "engine/scene/component_types.h"
#include "tools/mapedit/edit_map_tool.h"
#include "tools/mapedit/map_room.h"
#include "tools/mapedit/room_manager.h"
#include "tools/mapedit/room_parent.h"

namespace hollin::tools::mapedit {

void RegisterMapEditTypes() {
    using engine::DefineComponent;
    // The strings are the keys in stored maps, so renaming a member is harmless as long as its
    // string stays, while a new member without a Field entry is not saved.
    DefineComponent<MapRoom>("MapRoom")
        .Field("roomname", &MapRoom::roomname)
        .Field("roomid", &MapRoom::roomid)
        .Field("desc", &MapRoom::desc)
        .Field("monster_ca", &MapRoom::monster_ca)
        .Field("resource_ca", &MapRoom::resource_ca)
        .Field("npc_list", &MapRoom::npc_list)
        .Field("lingqi", &MapRoom::lingqi)
        .Field("hide", &MapRoom::hide)
        .Field("m_has_shop", &MapRoom::m_has_shop)
        .Field("room_pos", &MapRoom::room_pos)
        .Field("connect", &MapRoom::connect)
        .Register();
    // The registries are rebuilt on enable, so only the file-name suffix is stored.
    DefineComponent<RoomManager>("RoomManager").Field("mRoomName", &RoomManager::mRoomName).Register();
    DefineComponent<RoomParent>("RoomParent")
        .Field("posx", &RoomParent::posx)
        .Field("posy", &RoomParent::posy)
        .Register();
    DefineComponent<EditMapTool>("EditMapTool").Register();
}

}  // namespace hollin::tools::mapedit
