#pragma once
// A clean engine with the map tool's types for each test, a temporary project folder, small builders
// for maps, and the export read back through LuaJIT.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/editor.h"
#include "engine/scene/scene_object.h"
#include "tools/mapedit/map_room.h"
#include "tools/mapedit/room_manager.h"

namespace hollin::tools::mapedit::testing {

class MapEditTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// A live map root with a RoomManager (enabled, so its registries are empty and ready).
    engine::Ref<RoomManager> NewMap(const std::string& name = "Map");
    /// A room object under `parent` (not registered: call AddRoom, or rebuild).
    engine::Ref<MapRoom> NewRoomObject(engine::Transform* parent, int32_t id, float x, float y,
                                       const std::string& name = "");
    /// Makes a room object under the manager and adds it.
    engine::Ref<MapRoom> Add(RoomManager& manager, int32_t id, float x, float y);

    std::filesystem::path project_;
};

/// One room as the exported table holds it. Params are given in a canonical form (see CanonicalTable).
struct ExportedRoom {
    int id = 0;
    std::string name, desc;
    double lingqi = 0, hide = 0;
    bool shop = false;
    int x = 0, y = 0;
    int up = 0, down = 0, left = 0, right = 0;
    struct Spawn {
        int id = 0;
        std::string param;  // canonical; empty for resource spawns
        int refresh = 0;
        friend bool operator==(const Spawn&, const Spawn&) = default;
    };
    std::vector<Spawn> monster, resource, npc;
    friend bool operator==(const ExportedRoom&, const ExportedRoom&) = default;
};

/// Runs an exported file with LuaJIT and reads the table it returns, keyed by the table's keys.
/// Fails the test (and returns what it has) when the file does not load or is not shaped as expected.
std::map<int, ExportedRoom> LoadExport(const std::string& text);

/// What a room is expected to look like in the export.
ExportedRoom Expected(const MapRoom& room);

/// The canonical form of "{" + contents + "}" evaluated by LuaJIT: keys sorted, numbers as %.17g.
/// Returns "<error: ...>" when it does not evaluate.
std::string CanonicalTable(const std::string& contents);

/// Checks that the export text loads and holds exactly these rooms, field by field.
void ExpectExportHolds(const std::string& text, const std::vector<engine::Ref<MapRoom>>& rooms);

std::string ReadFile(const std::filesystem::path& file);

}  // namespace hollin::tools::mapedit::testing
