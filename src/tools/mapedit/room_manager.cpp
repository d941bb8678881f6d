/*
 * Keeps a map's rooms registered by id and by cell, links each to its four neighbours, and exports
 * them. The id map, the cell map and the id order describe the same set of rooms, so registering
 * and removing update them together. Rebuild fills them by passing every room below the manager
 * through AddRoom. Look-ups also tidy up: an entry whose room has been destroyed is dropped when
 * it is met, so even a query can change the registries.
 */
#include "tools/mapedit/room_manager.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/scene/editor.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/transform.h"
#include "tools/mapedit/map_room.h"
#include "tools/mapedit/room_export.h"

namespace hollin::tools::mapedit {

using engine::EditorLog;
using engine::Ref;

namespace {

/// The four sides in the order rooms are linked: the offset of the neighbouring cell, this room's
/// connection toward it and the neighbour's connection back.
struct Side {
    int dx, dy;
    int32_t ROOM_CONNECT::*toward;
    int32_t ROOM_CONNECT::*back;
};
// Each row must pair opposite sides, and up means y + 1. If a pair were wrong, a neighbour's link
// back would land in the wrong field.
constexpr Side kSides[4] = {
    {-1, 0, &ROOM_CONNECT::left, &ROOM_CONNECT::right},
    {1, 0, &ROOM_CONNECT::right, &ROOM_CONNECT::left},
    {0, 1, &ROOM_CONNECT::up, &ROOM_CONNECT::down},
    {0, -1, &ROOM_CONNECT::down, &ROOM_CONNECT::up},
};

}  // namespace

// ---- registry look-ups (a destroyed room's entries are dropped here) ----

Ref<MapRoom> RoomManager::RoomWithId(int32_t id) {
    auto it = id_room_.find(id);
    if (it == id_room_.end()) return {};
    if (it->second) return it->second;
    // The reference tests false once its room is destroyed, but the raw pointer still identifies
    // the entry. It is taken before ForgetId erases the element, and is only compared, never
    // followed.
    MapRoom* dead = it->second.raw();
    ForgetId(id);
    for (auto& [x, column] : pos_room_)
        std::erase_if(column, [&](const auto& entry) { return entry.second.raw() == dead; });
    return {};
}

Ref<MapRoom> RoomManager::RoomAt(Cell c) {
    auto column = pos_room_.find(c.x);
    if (column == pos_room_.end()) return {};
    auto it = column->second.find(c.y);
    if (it == column->second.end()) return {};
    if (it->second) return it->second;
    MapRoom* dead = it->second.raw();
    column->second.erase(it);
    for (auto id = id_room_.begin(); id != id_room_.end(); ++id)
        if (id->second.raw() == dead) {
            // ForgetId takes the id by value, so the key survives the erase. The iterator does
            // not, hence the break.
            ForgetId(id->first);
            break;
        }
    return {};
}

Ref<MapRoom> RoomManager::GetPos(int32_t x, int32_t y) {
    return RoomAt({x, y});
}

void RoomManager::ForgetId(int32_t id) {
    id_room_.erase(id);
    std::erase(id_order_, id);
}

void RoomManager::ForgetCell(Cell c) {
    if (auto column = pos_room_.find(c.x); column != pos_room_.end()) column->second.erase(c.y);
}

std::vector<Ref<MapRoom>> RoomManager::Rooms() {
    std::vector<Ref<MapRoom>> rooms;
    // RoomWithId may remove ids from id_order_ while this loop runs, so it walks a copy.
    const std::vector<int32_t> order = id_order_;
    for (int32_t id : order)
        if (auto room = RoomWithId(id)) rooms.push_back(std::move(room));
    return rooms;
}

// ---- registration ----

bool RoomManager::AddOneRoom(MapRoom& room) {
    // Both checks come before any write, so a refused room leaves no half entry. The holder of the
    // id or cell stays registered.
    if (RoomWithId(room.roomid)) {
        EditorLog::Error(fmt::format("房间id:{0}重复", room.roomid), room.gameObject());
        return false;
    }
    const Cell c = room.cell();
    // Stays valid across RoomAt, which erases entries inside a column but never the column itself.
    auto& column = pos_room_[c.x];
    if (auto existing = RoomAt(c)) {
        EditorLog::Error(fmt::format("房间{0}与房间{1}位置重叠", room.roomid, existing->roomid),
                         room.gameObject());
        return false;
    }
    id_room_[room.roomid] = Ref<MapRoom>(&room);
    id_order_.push_back(room.roomid);
    column[c.y] = Ref<MapRoom>(&room);
    return true;
}

bool RoomManager::RemoveOneRoom(MapRoom& room) {
    if (!RoomWithId(room.roomid)) {
        EditorLog::Error(fmt::format("房间id:{0}不存在", room.roomid), room.gameObject());
        return false;
    }
    ForgetId(room.roomid);
    const Cell c = room.cell();
    // The room's cell may have changed since it was registered, so the entry is erased only if it
    // really holds this room.
    if (RoomAt(c).raw() == &room) {
        ForgetCell(c);
        return true;
    }
    EditorLog::Error(fmt::format("房间id:{0}不在位置{1},{2}", room.roomid, c.x, c.y), room.gameObject());
    // The room was moved since it was registered: drop it from the cell it was registered in, and
    // leave the room that really is in this cell alone.
    for (auto& [x, column] : pos_room_)
        std::erase_if(column, [&](const auto& entry) { return entry.second.raw() == &room; });
    return false;
}

// Sets this room's four links from the cell registry, writing 0 where there is no neighbour. With
// link_back the neighbours are pointed at this room too.
void RoomManager::LinkNeighbours(MapRoom& room, Cell c, bool link_back) {
    for (const Side& side : kSides) {
        const auto next = Neighbour(c, side.dx, side.dy);
        Ref<MapRoom> neighbour = next ? RoomAt(*next) : Ref<MapRoom>();
        if (!neighbour) {
            room.connect.*side.toward = 0;
            continue;
        }
        room.connect.*side.toward = neighbour->roomid;
        if (link_back) neighbour->connect.*side.back = room.roomid;
    }
}

void RoomManager::AddRoom(MapRoom& room) {
    const Cell c = room.cell();
    room.AdjustPos(nullptr);
    room.AdjustName();
    const bool ok = AddOneRoom(room);
    // A refused room still learns its neighbours, but they are not linked to it, as its id or cell
    // belongs to another room.
    LinkNeighbours(room, c, ok);
}

void RoomManager::RemoveRoom(MapRoom& room) {
    const Cell c = room.cell();
    room.AdjustPos(nullptr);
    room.AdjustName();
    // After a failed removal the neighbours keep their links.
    if (!RemoveOneRoom(room)) return;
    EditorLog::Info(fmt::format("删除{0}号房间", room.roomid));
    for (const Side& side : kSides) {
        const auto next = Neighbour(c, side.dx, side.dy);
        if (!next) continue;
        if (auto neighbour = RoomAt(*next)) neighbour->connect.*side.back = 0;
    }
}

// Links come out complete whatever the order. With room 1 at (0, 0) and room 2 at (1, 0), adding 1
// sets its right link to 0; adding 2 then sets 2's left to 1 and 1's right to 2.
void RoomManager::Rebuild() {
    id_room_.clear();
    id_order_.clear();
    pos_room_.clear();
    if (!gameObject()) return;
    for (auto& room : gameObject()->GetComponentsInChildren<MapRoom>(true)) AddRoom(*room);
}

Ref<MapRoom> RoomManager::NewRoom(int32_t x, int32_t y, const engine::SceneObject& template_object) {
    if (!template_object.GetComponent<MapRoom>())
        throw std::invalid_argument(
            fmt::format("'{}' is not a room: it has no MapRoom", template_object.Name()));
    if (GetPos(x, y)) {
        EditorLog::Error(fmt::format("该位置{0},{1}已经有房间了", x, y));
        return {};
    }
    // Finds the smallest free positive id: with 1, 2 and 4 registered the new room gets 3.
    int32_t id = 1;
    while (RoomWithId(id)) ++id;
    // Under the same parent with the same local values, the copy keeps the template's world position.
    Ref<engine::SceneObject> copy =
        engine::Instantiate(template_object, template_object.transform()->parent());
    copy->transform()->SetLocalScale({1, 1, 1});
    Ref<MapRoom> room = copy->GetComponent<MapRoom>();
    // The copy still carries the template's id and cell. Both must be replaced before AddRoom,
    // which would otherwise refuse it as a duplicate.
    room->roomid = id;
    room->room_pos = {static_cast<float>(x), static_cast<float>(y)};
    AddRoom(*room);
    return room;
}

// ---- export ----

std::filesystem::path RoomManager::ExportPath() const {
    return std::filesystem::path("Assets/Hollin/lua/share/config") / fmt::format("room{0}.lua", mRoomName);
}

bool RoomManager::GenConf() {
    // Checked first because the suffix becomes part of the file name.
    if (std::string problem = CheckExportSuffix(mRoomName); !problem.empty()) {
        EditorLog::Error(problem, gameObject());
        return false;
    }
    ExportText text = BuildExport(Rooms());
    if (!text.error.empty()) {
        // The error is attached to the offending room's object when there is one, otherwise to the
        // manager's.
        EditorLog::Error(text.error, text.room ? static_cast<const engine::Object*>(text.room->gameObject())
                                               : gameObject());
        return false;
    }
    try {
        engine::ProjectFiles::WriteText(ExportPath(), text.text);
    } catch (const std::exception& e) {
        EditorLog::Error(fmt::format("导出失败:{0}", e.what()), gameObject());
        return false;
    }
    EditorLog::Info("导出成功");
    return true;
}

}  // namespace hollin::tools::mapedit
