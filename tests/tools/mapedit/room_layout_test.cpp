// Placing rooms on the grid: groups, snapping and the connection lines.

#include <gtest/gtest.h>

#include "engine/scene/editor.h"
#include "engine/scene/transform.h"
#include "mapedit_fixture.h"
#include "tools/mapedit/room_parent.h"

namespace hollin::tools::mapedit::testing {
namespace {

using engine::Vector3;

TEST_F(MapEditTest, AdjustSnapsTheGroupAndItsRoomsHalvesToEven) {
    auto map = NewMap();
    auto group_object = engine::SceneObject::CreateTemplate("group");
    group_object->transform()->SetParent(map->transform(), false);
    auto group = group_object->AddComponent<RoomParent>();
    group_object->transform()->SetLocalPosition({750, 455, 7});  // 2.5 and 3.5 cells

    auto a = NewRoomObject(group_object->transform(), 1, 0, 0);
    a->transform()->SetLocalPosition({450, 0, 0});  // 1050 = 3.5 cells
    auto hidden = NewRoomObject(group_object->transform(), 2, 0, 0);
    hidden->transform()->SetLocalPosition({-10, -200, 0});
    hidden->gameObject()->SetActive(false);

    group->Adjust();
    EXPECT_EQ(group->posx, 2);
    EXPECT_EQ(group->posy, 4);
    EXPECT_EQ(group_object->transform()->localPosition(), (Vector3{600, 520, 7}));
    EXPECT_EQ(a->room_pos, (engine::Vector2{4, 4}));
    EXPECT_EQ(a->transform()->localPosition(), (Vector3{600, 0, 0}));
    EXPECT_EQ(hidden->room_pos, (engine::Vector2{2, 2})) << "inactive rooms are adjusted too";
    EXPECT_EQ(hidden->transform()->localPosition(), (Vector3{0, -260, 0}));

    // Added to the map, the rooms sit relative to their group.
    map->AddRoom(*a);
    EXPECT_EQ(a->transform()->position(), (Vector3{1200, 520, 7}));
}

TEST_F(MapEditTest, SceneViewDrawsEachConnectionFromBothRooms) {
    auto map = NewMap();
    map->transform()->SetLocalPosition({1000, 0, 0});
    Add(*map, 1, 0, 0);
    Add(*map, 2, 0, 1);
    // Rejected (same cell): it draws toward its registered neighbour, but nothing is drawn toward it.
    Add(*map, 3, 0, 1);
    engine::DrawSceneView();
    const auto& lines = engine::DebugLines::Recorded();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, (Vector3{1000, 10, 0}));
    EXPECT_EQ(lines[0].to, (Vector3{1000, 120, 0}));
    EXPECT_EQ(lines[1].from, (Vector3{1000, 120, 0}));
    EXPECT_EQ(lines[1].to, (Vector3{1000, 10, 0}));
    EXPECT_EQ(lines[2].from, lines[1].from);
    EXPECT_EQ(lines[2].to, lines[1].to);
}

}  // namespace
}  // namespace hollin::tools::mapedit::testing
