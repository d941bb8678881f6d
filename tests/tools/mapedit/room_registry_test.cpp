// Registration, removal, neighbours and new rooms.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/editor.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/transform.h"
#include "mapedit_fixture.h"
#include "tools/mapedit/grid.h"
#include "tools/mapedit/room_export.h"

namespace hollin::tools::mapedit::testing {
namespace {

using engine::EditorLogCapture;
using engine::LogLevel;
using engine::Ref;

using Strings = std::vector<std::string>;

// Drives the room map through its public calls and then reads back what it holds. Rooms enter by
// AddRoom, by NewRoom from a template, or by a rebuild when the manager is enabled, and they leave
// by removal or destruction. After such a step the tests compare the id lookup, the cell lookup,
// the connection fields on both sides, the logged messages and the exported rooms. These views
// have to agree: a refused or removed room may show up neither under its id or cell nor in the
// export.
TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
    // Exact halves go to the even side, so 2.5 gives 2 while 3.5 gives 4, and -2.5 gives -2.
    // Values beyond the int32 range are clamped: converting 1e10 to int32_t directly would be
    // undefined behaviour.
    const struct {
        float in;
        int32_t out;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4},        {0.5f, 0},
                 {2.4f, 2}, {2.6f, 3}, {-0.4f, 0},  {1e10f, INT32_MAX}, {-1e10f, INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST_F(MapEditTest, DuplicateIdIsRejectedAndMissingFromTheExport) {
    auto map = NewMap();
    EditorLogCapture log;
    auto first = Add(*map, 7, 0, 0);
    first->roomname = "first";
    // The second room has a free cell of its own, (1, 0), so the repeated id is the sole ground
    // for refusing it. That cell lies directly right of the first room, which lets the test look
    // at the connection fields too.
    auto second = Add(*map, 7, 1, 0);
    second->roomname = "second";

    EXPECT_EQ(log.Texts(LogLevel::Error), Strings{"房间id:7重复"});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].context.raw(), second->gameObject())
        << "the message is attached to the rejected room";
    EXPECT_EQ(map->RoomWithId(7).raw(), first.raw());
    EXPECT_FALSE(map->GetPos(1, 0)) << "a rejected room takes no cell";
    // A rejected room still gets its connection toward the neighbour, but not the other way round.
    EXPECT_EQ(second->connect.left, 7);
    EXPECT_EQ(first->connect.right, 0);

    const auto exported = LoadExport(BuildExport(map->Rooms()).text);
    ASSERT_EQ(exported.size(), 1u);
    // Both rooms carry id 7, so the name is what tells which one reached the export.
    EXPECT_EQ(exported.at(7).name, "first");
}

TEST_F(MapEditTest, OverlappingCellIsRejectedNamingBothRooms) {
    auto map = NewMap();
    EditorLogCapture log;
    auto first = Add(*map, 1, 2.0f, 0);
    auto second = Add(*map, 2, 2.4f, 0);  // rounds to the same cell

    EXPECT_EQ(log.Texts(LogLevel::Error), Strings{"房间2与房间1位置重叠"});
    EXPECT_EQ(log.Lines().at(0).context.raw(), second->gameObject());
    EXPECT_EQ(map->GetPos(2, 0).raw(), first.raw());
    EXPECT_FALSE(map->RoomWithId(2));
    ExpectExportHolds(BuildExport(map->Rooms()).text, {first});
}

TEST_F(MapEditTest, HalvesGoToTheEvenCell) {
    auto map = NewMap();
    EditorLogCapture log;
    auto a = Add(*map, 1, 2.5f, 0);
    // 3.5 goes up to 4 and -2.5 goes to -2. Rounding halves away from zero would put room 1 into
    // cell 3, where room 3 could then not be added.
    auto b = Add(*map, 2, 3.5f, -2.5f);
    auto c = Add(*map, 3, 3.0f, 0);  // cell 3 lies between them, and is free

    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(map->GetPos(2, 0).raw(), a.raw());
    EXPECT_EQ(map->GetPos(4, -2).raw(), b.raw());
    EXPECT_EQ(map->GetPos(3, 0).raw(), c.raw());
    // The object sits on the unrounded position; the export carries the cell.
    EXPECT_EQ(a->transform()->localPosition(), (engine::Vector3{750, 0, 0}));
    // A cell is 300 units wide and 130 high: 3.5 * 300 = 1050 and -2.5 * 130 = -325.
    EXPECT_EQ(b->transform()->localPosition(), (engine::Vector3{1050, -325, 0}));
    const auto exported = LoadExport(BuildExport(map->Rooms()).text);
    EXPECT_EQ(exported.at(1).x, 2);
    EXPECT_EQ(exported.at(2).x, 4);
    EXPECT_EQ(exported.at(2).y, -2);
    ExpectExportHolds(BuildExport(map->Rooms()).text, {a, b, c});
}

TEST_F(MapEditTest, AddingLinksBothWaysAndRemovingClearsTheBackLinks) {
    auto map = NewMap();
    auto left = Add(*map, 10, -1, 0);
    auto right = Add(*map, 11, 1, 0);
    auto up = Add(*map, 12, 0, 1);
    auto down = Add(*map, 13, 0, -1);
    // Touches none of the cells around (0, 0), so its links must stay zero when the center room
    // arrives.
    auto far = Add(*map, 14, 5, 5);

    auto center = NewRoomObject(map->transform(), 20, 0, 0);
    center->connect = {99, 99, 99, 99};  // stale values are overwritten
    map->AddRoom(*center);
    // The order is up, down, left, right, and y grows upward: room 12 at (0, 1) is the upper
    // neighbour and room 13 at (0, -1) the lower one.
    EXPECT_EQ(center->connect, (ROOM_CONNECT{12, 13, 10, 11}));
    EXPECT_EQ(left->connect.right, 20);
    EXPECT_EQ(right->connect.left, 20);
    EXPECT_EQ(up->connect.down, 20);
    EXPECT_EQ(down->connect.up, 20);
    EXPECT_EQ(far->connect, ROOM_CONNECT{});
    EXPECT_EQ(center->gameObject()->Name(), "(20)");
    ExpectExportHolds(BuildExport(map->Rooms()).text, {left, right, up, down, far, center});

    // A lone room gets 0 on every side.
    auto lone = Add(*map, 30, 9, 9);
    EXPECT_EQ(lone->connect, ROOM_CONNECT{});

    EditorLogCapture log;
    map->RemoveRoom(*center);
    EXPECT_EQ(log.Texts(LogLevel::Info), Strings{"删除20号房间"});
    EXPECT_EQ(left->connect.right, 0);
    EXPECT_EQ(right->connect.left, 0);
    EXPECT_EQ(up->connect.down, 0);
    EXPECT_EQ(down->connect.up, 0);
    EXPECT_EQ(center->connect, (ROOM_CONNECT{12, 13, 10, 11})) << "the removed room keeps its own links";
    EXPECT_TRUE(center->gameObject()) << "and its object";
    EXPECT_FALSE(map->GetPos(0, 0));
    EXPECT_FALSE(map->RoomWithId(20));
    ExpectExportHolds(BuildExport(map->Rooms()).text, {left, right, up, down, far, lone});
}

TEST_F(MapEditTest, RemovalFailures) {
    auto map = NewMap();
    auto a = Add(*map, 1, 0, 0);
    auto b = Add(*map, 2, 1, 0);
    EditorLogCapture log;

    // Its object hangs under the map, but AddRoom was never called for it. Being a child in the
    // scene does not make a room registered.
    auto stranger = NewRoomObject(map->transform(), 5, 3, 3);
    map->RemoveRoom(*stranger);
    EXPECT_EQ(log.Texts(LogLevel::Error), Strings{"房间id:5不存在"});
    EXPECT_EQ(log.Lines().at(0).context.raw(), stranger->gameObject());

    // Room 2 was moved onto room 1's cell after it was registered. Removing it must not unregister
    // room 1, and must not leave room 2 behind in its old cell.
    log.Clear();
    // Changes the room's own field without telling the map, which still has room 2 filed under (1,
    // 0).
    b->room_pos = {0, 0};
    EXPECT_FALSE(map->RemoveOneRoom(*b));
    EXPECT_EQ(log.Texts(LogLevel::Error), Strings{"房间id:2不在位置0,0"});
    EXPECT_EQ(map->GetPos(0, 0).raw(), a.raw());
    // The old cell has to be emptied although room_pos no longer names it, so removal cannot rely
    // on that field alone. The call returns false and logs an error, yet room 2 is gone from both
    // lookups.
    EXPECT_FALSE(map->GetPos(1, 0));
    EXPECT_FALSE(map->RoomWithId(2));
    ExpectExportHolds(BuildExport(map->Rooms()).text, {a});
}

TEST_F(MapEditTest, NewRoomTakesTheSmallestFreeIdAndCopiesTheTemplate) {
    auto map = NewMap();
    auto group = engine::SceneObject::CreateTemplate("group");
    group->transform()->SetParent(map->transform(), false);
    group->transform()->SetLocalPosition({600, 0, 0});
    auto one = NewRoomObject(group->transform(), 1, 2, 0, "洞府");
    one->monster_ca = {{101, "1,2", 30}};
    one->lingqi = 1.5f;
    // A scale other than 1 on the template shows below that the new room gets a scale of its own
    // while the data fields are copied.
    one->transform()->SetLocalScale({2, 2, 2});
    map->AddRoom(*one);
    Add(*map, 2, 0, 5);
    // Ids 1, 2 and 4 are now taken, which leaves 3 as the smallest free one; counting on from the
    // largest would give 5. The cells at (0, 5) and (0, 6) keep these rooms away from the new
    // room's neighbours.
    Add(*map, 4, 0, 6);

    EditorLogCapture log;
    Ref<MapRoom> made = map->NewRoom(3, 0, *one->gameObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(made->roomid, 3);
    EXPECT_EQ(made->room_pos, (engine::Vector2{3, 0}));
    EXPECT_EQ(made->roomname, "洞府");
    EXPECT_EQ(made->monster_ca, one->monster_ca);
    EXPECT_EQ(made->lingqi, 1.5f);
    EXPECT_EQ(made->transform()->parent(), group->transform()) << "beside the template";
    EXPECT_EQ(made->transform()->localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(made->gameObject()->Name(), "洞府(3)");
    EXPECT_EQ(made->connect.left, 1);
    EXPECT_EQ(one->connect.right, 3);
    EXPECT_EQ(map->RoomWithId(3).raw(), made.raw());

    // Room 3 has closed the gap, so the next free id is 5.
    EXPECT_EQ(map->NewRoom(9, 9, *one->gameObject())->roomid, 5);

    log.Clear();
    EXPECT_FALSE(map->NewRoom(3, 0, *one->gameObject()));
    EXPECT_EQ(log.Texts(LogLevel::Error), Strings{"该位置3,0已经有房间了"});
    // Rooms 1 to 5 remain; the refused call added nothing.
    EXPECT_EQ(map->Rooms().size(), 5u);

    // A template without a MapRoom component is answered with an exception, unlike an occupied
    // cell, which gives an empty result and a logged error.
    auto plain = engine::SceneObject::CreateTemplate("not a room");
    EXPECT_THROW(map->NewRoom(7, 7, *plain), std::invalid_argument);
}

TEST_F(MapEditTest, EnablingTheManagerRebuildsFromTheDescendantsInOrder) {
    // A map as a template document: built, then instantiated into the scene, which enables the manager.
    const auto doc = engine::ParseDocument(R"({
      "name": "Map",
      "components": [{"type": "RoomManager", "fields": {"mRoomName": "x"}}],
      "children": [
        {"name": "g", "components": [{"type": "RoomParent", "fields": {"posx": 1, "posy": 0}}],
         "children": [
           {"name": "a", "components": [{"type": "MapRoom", "fields": {"roomid": 1, "room_pos": [1, 0]}}]},
           {"name": "b", "active": false,
            "components": [{"type": "MapRoom", "fields": {"roomid": 2, "room_pos": [2, 0]}}]}]},
        {"name": "c", "components": [{"type": "MapRoom", "fields": {"roomid": 1, "room_pos": [0, 0]}}]}]
    })",
                                           "map");
    auto tpl = engine::BuildTemplate(doc);
    EditorLogCapture log;
    auto live = engine::Instantiate(*tpl);
    auto manager = live->GetComponent<RoomManager>();
    ASSERT_TRUE(manager);

    const auto rooms = manager->Rooms();
    ASSERT_EQ(rooms.size(), 2u) << "the inactive room counts; the later duplicate does not";
    // The walk goes down into group g before it reaches c, so room a claims id 1 first and c is
    // the duplicate.
    EXPECT_EQ(rooms[0]->roomid, 1);
    EXPECT_EQ(rooms[1]->roomid, 2);
    EXPECT_EQ(log.Texts(LogLevel::Error), Strings{"房间id:1重复"});
    // The object was called c in the document. It already carries its room name when the error is
    // logged, although the room is refused.
    EXPECT_EQ(log.Lines().at(0).context_path, "Map(Clone)/(1)");
    // Rooms in a group sit relative to it.
    EXPECT_EQ(rooms[1]->transform()->localPosition(), (engine::Vector3{300, 0, 0}));
    // Cells (1, 0) and (2, 0) touch, and the link is made even though room 2 is inactive.
    EXPECT_EQ(rooms[0]->connect.right, 2);

    // Enabling again starts from scratch.
    manager->RemoveRoom(*rooms[1]);
    manager->SetEnabled(false);
    // RemoveRoom left room 2's object in the scene, so the rebuild finds it again and the count
    // returns to 2. The duplicate c is still left out.
    manager->SetEnabled(true);
    EXPECT_EQ(manager->Rooms().size(), 2u);
}

TEST_F(MapEditTest, ADestroyedRoomCountsAsAbsent) {
    auto map = NewMap();
    auto a = Add(*map, 1, 0, 0);
    auto b = Add(*map, 2, 1, 0);
    // The object goes away without a RemoveRoom call, so the map gets no chance to clear its
    // entries first. Lookups must treat the dead reference as an empty place.
    engine::DestroyImmediate(Ref<engine::SceneObject>(b->gameObject()));

    EXPECT_FALSE(map->GetPos(1, 0));
    ExpectExportHolds(BuildExport(map->Rooms()).text, {a});
    EditorLogCapture log;
    EXPECT_EQ(map->NewRoom(5, 5, *a->gameObject())->roomid, 2) << "its id is free again";
    auto c = Add(*map, 3, 1, 0);
    EXPECT_TRUE(log.Lines().empty()) << "and so is its cell";
    // The new room in the freed cell (1, 0) is linked like any other, replacing the id 2 that
    // pointed to the destroyed room.
    EXPECT_EQ(a->connect.right, 3);
}

TEST_F(MapEditTest, AllroomFindsTheManagerOfItsOwnMap) {
    auto map_a = NewMap("A");
    auto map_b = NewMap("B");
    auto group = engine::SceneObject::CreateTemplate("group");
    group->transform()->SetParent(map_a->transform(), false);
    auto in_a = NewRoomObject(group->transform(), 1, 0, 0);
    auto in_b = NewRoomObject(map_b->transform(), 1, 0, 0);
    auto outside = NewRoomObject(nullptr, 1, 0, 0);

    // The room sits below a group, so the lookup has to climb past its direct parent. Asking here
    // first means map A's manager has already been looked up when the room in map B asks.
    EXPECT_EQ(in_a->allroom().raw(), map_a.raw());
    EXPECT_EQ(in_b->allroom().raw(), map_b.raw()) << "a manager cached by another map is not used";
    EXPECT_FALSE(outside->allroom());
    engine::DestroyImmediate(Ref<engine::SceneObject>(map_b->gameObject()));
    EXPECT_EQ(in_a->allroom().raw(), map_a.raw());
}

}  // namespace
}  // namespace hollin::tools::mapedit::testing
