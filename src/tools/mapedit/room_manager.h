#pragma once
// RoomManager: the map root. It keeps the registries of the map's rooms, by id and by grid cell, and
// writes the map's export. The registries are rebuilt whenever the manager is enabled; between
// rebuilds they change only through AddRoom, RemoveRoom and NewRoom. A room whose object the engine
// has destroyed counts as absent: its entries are dropped when they are next looked at.
//
// Problems are reported as editor log lines (attached to the room where there is one) and never stop
// the tool. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "tools/mapedit/grid.h"

namespace hollin::tools::mapedit {

class MapRoom;

class RoomManager : public engine::Component {
  public:
    /// Suffix of the export file name: "room{mRoomName}.lua".
    std::string mRoomName;

    /// Registers the room under its id and its cell. Refuses (with an error attached to the room) a
    /// duplicate id, then a taken cell.
    bool AddOneRoom(MapRoom& room);
    /// Unregisters the room. Fails for an id that is not registered, and for a room that is not in the
    /// cell its position rounds to (its id entry, and its entry in whatever cell holds it, are removed
    /// all the same, so the registries stay consistent).
    bool RemoveOneRoom(MapRoom& room);
    /// Places and names the room, registers it and links it with the rooms in the four neighbouring
    /// cells. A refused room still gets its connections; its neighbours link back only when it was
    /// registered.
    void AddRoom(MapRoom& room);
    /// Places and names the room, unregisters it and clears its neighbours' links back to it. The
    /// room's own connections and its scene object are left as they are.
    void RemoveRoom(MapRoom& room);
    /// The room registered in a cell, or empty.
    engine::Ref<MapRoom> GetPos(int32_t x, int32_t y);
    /// Copies `template_object` (which must carry a MapRoom; std::invalid_argument otherwise) beside
    /// it, gives the copy the smallest free id and the cell (x, y) and adds it. Returns the new room, or
    /// empty (with an error logged) when the cell is taken.
    engine::Ref<MapRoom> NewRoom(int32_t x, int32_t y, const engine::SceneObject& template_object);
    /// Writes the export file below the project folder and logs "导出成功". Refuses, with an error and
    /// without touching any file, a param that is not plain table contents, a file-name suffix that
    /// would leave the configuration folder, and a file that cannot be written. Returns whether the
    /// file was written.
    bool GenConf();

    /// Clears the registries and adds every room among this object's descendants, inactive ones
    /// included, in hierarchy order. Runs on enable.
    void Rebuild();

    /// The registered rooms, in registration order.
    std::vector<engine::Ref<MapRoom>> Rooms();
    /// The room registered under an id, or empty.
    engine::Ref<MapRoom> RoomWithId(int32_t id);
    /// The export's path relative to the project folder.
    std::filesystem::path ExportPath() const;

  protected:
    void OnEnable() override { Rebuild(); }

  private:
    engine::Ref<MapRoom> RoomAt(Cell c);
    void ForgetId(int32_t id);
    void ForgetCell(Cell c);
    void LinkNeighbours(MapRoom& room, Cell c, bool link_back);

    // The registry by id; the order of registration is kept beside it.
    std::map<int32_t, engine::Ref<MapRoom>> id_room_;
    std::vector<int32_t> id_order_;
    // The registry by cell: grid x -> grid y -> room.
    std::map<int32_t, std::map<int32_t, engine::Ref<MapRoom>>> pos_room_;
};

}  // namespace hollin::tools::mapedit
