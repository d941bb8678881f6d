// Map files with values that do not fit: the map is refused with an error naming the file and the
// field, never converted with undefined behaviour (numbers found by fuzzing).

#include "tools/mapedit/map_document.h"

#include <gtest/gtest.h>

#include <string>

#include "mapedit_fixture.h"

namespace hollin::tools::mapedit::testing {
namespace {

/// A map of one room whose MapRoom fields hold `fields` after its id.
std::string OneRoomMap(const std::string& fields) {
    return R"({"name": "M", "components": [{"type": "RoomManager"}], "children": [{"name": "R",
        "components": [{"type": "MapRoom", "fields": {"roomid": 1, )" +
           fields + "}}]}]}";
}

TEST_F(MapEditTest, RecordNumbersThatDoNotFitAreRefusedNamingTheField) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("connect": {"right": 888888888888888888888884})",
         "MapRoom.connect: expected a whole number in range"},
        {R"("connect": {"up": 2147483648})", "MapRoom.connect: the number 2147483648 is out of range"},
        {R"("npc_list": [{"id": 1.5}])", "MapRoom.npc_list: expected a whole number in range, not 1.5"},
        {R"("monster_ca": [{"id": 1, "refresh": -1e300}])",
         "MapRoom.monster_ca: expected a whole number in range"},
        {R"("resource_ca": [{"id": "7"}])", "MapRoom.resource_ca: expected a number"},
    };
    for (const auto& [fields, says] : cases) {
        SCOPED_TRACE(fields);
        try {
            MapDocument::FromText(OneRoomMap(fields), "odd.map.json");
            ADD_FAILURE() << "loaded";
        } catch (const MapFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("map 'odd.map.json'"), std::string::npos) << what;
            EXPECT_NE(what.find(says), std::string::npos) << what;
        }
    }
    const MapDocument fits =
        MapDocument::FromText(OneRoomMap(R"("connect": {"right": 2147483647.0})"), "ok.json");
    EXPECT_EQ(fits.manager().Rooms().size(), 1u);
}

}  // namespace
}  // namespace hollin::tools::mapedit::testing
