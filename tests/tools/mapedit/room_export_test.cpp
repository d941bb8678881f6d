// The export: its exact text, its file, and what the scripts read back from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/scene/editor.h"
#include "mapedit_fixture.h"
#include "tools/mapedit/room_export.h"

namespace hollin::tools::mapedit::testing {
namespace {

using engine::EditorLogCapture;
using engine::LogLevel;
using Strings = std::vector<std::string>;

// Relative to the project folder; the tests put `project_` in front.
const std::filesystem::path kConfig = "Assets/Hollin/lua/share/config";

// The value is first taken to seven significant digits, then rounded. 1.005f is really about
// 1.00499999, which plain rounding would turn into 1.00; seven digits make it 1.005000, and the
// half then goes up to 1.01. The same step turns 123456789 into 123456800. A small negative value
// loses its sign with its digits: -0.001 gives 0.00.
TEST(FormatTwoDecimals, SevenDigitsThenHalvesAwayFromZero) {
    const struct {
        float in;
        const char* out;
    } cases[] = {
        {1, "1.00"},
        {0.5f, "0.50"},
        {0, "0.00"},
        {0.125f, "0.13"},
        {-0.125f, "-0.13"},
        {1.005f, "1.01"},
        {2.675f, "2.68"},
        {0.1f, "0.10"},
        {0.994f, "0.99"},
        {0.995f, "1.00"},
        {99.995f, "100.00"},
        {-0.001f, "0.00"},
        {123456789.0f, "123456800.00"},
        {1e-9f, "0.00"},
        {12.5f, "12.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTwoDecimals(c.in), c.out) << c.in;
}

// Lua has no literals for infinity or NaN, so the text has to be something that evaluates to them.
// NaN is only searched for, because it may print with a sign.
TEST(FormatTwoDecimals, ValuesWithoutLiteralsStillLoad) {
    EXPECT_EQ(CanonicalTable(FormatTwoDecimals(1.0f / 0.0f)), "{[1]=inf,}");
    EXPECT_EQ(CanonicalTable(FormatTwoDecimals(-1.0f / 0.0f)), "{[1]=-inf,}");
    EXPECT_NE(CanonicalTable(FormatTwoDecimals(std::nanf(""))).find("nan"), std::string::npos);
}

// A map without rooms still gives a file that loads and returns an empty table. With no suffix
// set, the file is room.lua.
TEST_F(MapEditTest, EmptyMapExportsThreeLines) {
    auto map = NewMap();
    EditorLogCapture log;
    ASSERT_TRUE(map->GenConf());
    EXPECT_EQ(log.Texts(LogLevel::Info), Strings{"导出成功"});
    const std::string text = ReadFile(project_ / kConfig / "room.lua");
    EXPECT_EQ(text, "local room = {\n}\nreturn room\n");
    EXPECT_TRUE(LoadExport(text).empty());
}

TEST_F(MapEditTest, ExampleRoomLineByteForByte) {
    auto map = NewMap();
    // Room 12 will stand at 3,-2. Room 13 at 3,-1 is directly above it and room 11 at 2,-2
    // directly to its left, which gives up=13 and left=11 in the line below; the sides without a
    // neighbour are 0.
    Add(*map, 13, 3, -1);
    Add(*map, 11, 2, -2);
    auto room = NewRoomObject(map->transform(), 12, 3, -2);
    room->lingqi = 1;
    room->hide = 0.5f;
    room->monster_ca = {{101, "1,2", 30}};
    room->resource_ca = {{7, 60}};
    // An empty param still has to give a table, so that the entry keeps its three places: { 5, {
    // }, 0 }.
    room->npc_list = {{5, "", 0}};
    map->AddRoom(*room);

    EXPECT_EQ(
        FormatRoomLine(*room),
        "[12] = {id = 12, name = \"\", desc = \"\", lingqi = 1.00, hide = 0.50, shop = false, pos = {x = 3, "
        "y = -2}, connect = {up=13, down=0, left=11, right=0 },monster = {{ 101,{ 1,2 }, 30 },}, resource = "
        "{{ 7,60 },}, npc = {{ 5, {  }, 0 },}, },");

    ASSERT_TRUE(map->GenConf());
    const std::string text = ReadFile(project_ / kConfig / "room.lua");
    // Finding the line between a tab and a line break shows that it stands in the file as a row of
    // its own.
    EXPECT_NE(text.find("\n\t" + FormatRoomLine(*room) + "\n"), std::string::npos);
    ExpectExportHolds(text, map->Rooms());
}

TEST_F(MapEditTest, FileNameCarriesTheSuffix) {
    auto map = NewMap();
    Add(*map, 1, 0, 0);
    // The suffix goes between "room" and ".lua".
    map->mRoomName = "_world2";
    ASSERT_TRUE(map->GenConf());
    EXPECT_TRUE(std::filesystem::exists(project_ / kConfig / "room_world2.lua"));
    EXPECT_FALSE(std::filesystem::exists(project_ / kConfig / "room.lua"));
    ExpectExportHolds(ReadFile(project_ / kConfig / "room_world2.lua"), map->Rooms());

    // A second export replaces the file.
    Add(*map, 2, 1, 0);
    ASSERT_TRUE(map->GenConf());
    ExpectExportHolds(ReadFile(project_ / kConfig / "room_world2.lua"), map->Rooms());
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(project_ / kConfig)) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST_F(MapEditTest, TextsAreEscapedSoTheFileLoads) {
    auto map = NewMap();
    auto a = Add(*map, 1, 0, 0);
    a->roomname = "say \"hi\"";
    a->desc = "C:\\path\\ end\\";
    auto b = Add(*map, 2, 1, 0);
    b->roomname = "两行\n第二行";
    // The zero byte is added as a char because a C string would end there. The digit right after
    // it matters: Lua reads up to three digits in a decimal escape, so a short \0 would take in
    // the 9 and come back as a tab.
    b->desc = std::string("cr\r tab\t bell\a nul") + '\0' + "9 del\x7f";
    // Ordinary table contents that must not be refused: both kinds of quotes, a long string, an
    // explicit key, a hexadecimal number, a boolean and an exponent. The next param adds nesting,
    // a semicolon as separator and a nil field.
    b->npc_list = {{5, "name = \"王掌柜\\n\", 'x', [[long]], [10] = -0x10, ok = true, 1e3", 0}};
    b->monster_ca = {{6, "{1, {2, {3}}}; k = nil", 10}};
    b->m_has_shop = true;
    b->lingqi = 2.25f;
    auto c = Add(*map, 3, 2, 0);
    // Holds what would end a long string, a comment or a quoted string, then a statement that
    // would cut the file short if any of it were read as code.
    c->desc = "]] --[[ \" ) return nil --";

    ASSERT_TRUE(map->GenConf());
    const std::string text = ReadFile(project_ / kConfig / "room.lua");
    ExpectExportHolds(text, map->Rooms());
    // The opening line, three rooms, the closing brace and the return make six. The line breaks
    // inside the texts must therefore be written as escapes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << "one line per room";
}

TEST_F(MapEditTest, ParamThatIsNotPlainTableContentsIsRefused) {
    auto map = NewMap();
    Add(*map, 1, 0, 0);
    auto bad = Add(*map, 2, 1, 0);
    bad->roomname = "洞府";
    // A good export comes first, so there is a file that the refused ones below could damage.
    ASSERT_TRUE(map->GenConf());
    const std::string before = ReadFile(project_ / kConfig / "room.lua");

    // That a param loads is not enough: os.exit(1) is a valid table entry in Lua, but it would run
    // when the export is read.
    const struct {
        const char* param;
        bool npc;
    } cases[] = {
        {"1 }, 30 }, }, } os.exit(1) --", false},  // would close the tables and run code
        {"os.exit(1)", true},
        {"1,2 -- note", false},  // the comment would swallow the rest of the line
        {"\"open", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        // The good first monster spawn makes a bad monster spawn the second one.
        bad->monster_ca = {{101, "1, 2", 30}};
        // Both lists start over in each round, so the bad entry of the round before cannot cause
        // this one's error.
        bad->npc_list = {};
        (c.npc ? bad->npc_list : bad->monster_ca).push_back({102, c.param, 0});
        EditorLogCapture log;
        EXPECT_FALSE(map->GenConf());
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        const std::string message = log.Texts(LogLevel::Error)[0];
        EXPECT_NE(message.find("房间2(洞府)"), std::string::npos) << message;
        EXPECT_NE(message.find(c.npc ? "npc_list第1项" : "monster_ca第2项"), std::string::npos) << message;
        // The error carries the room's object as its context, and it is the first line logged at
        // any level.
        EXPECT_EQ(log.Lines()[0].context.raw(), bad->gameObject());
        EXPECT_TRUE(log.Texts(LogLevel::Info).empty()) << "no success is reported";
        EXPECT_EQ(ReadFile(project_ / kConfig / "room.lua"), before) << "the last good export is kept";
    }
}

TEST_F(MapEditTest, SuffixThatWouldLeaveTheFolderIsRefused) {
    auto map = NewMap();
    for (const char* name : {"/../../../../escape", "sub/dir", "..\\x"}) {
        SCOPED_TRACE(name);
        map->mRoomName = name;
        EditorLogCapture log;
        EXPECT_FALSE(map->GenConf());
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
    }
    // The refusal comes before anything is written: not even the configuration folders have been
    // made.
    EXPECT_FALSE(std::filesystem::exists(project_ / "Assets"));
    EXPECT_FALSE(std::filesystem::exists(project_.parent_path() / "escape.lua"));
}

TEST_F(MapEditTest, WriteFailureIsNotReportedAsSuccess) {
    // none
    auto map = NewMap();
    // A file where the configuration folder should be.
    std::filesystem::create_directories(project_ / "Assets/Hollin/lua/share");
    { std::ofstream(project_ / kConfig) << "in the way"; }
    EditorLogCapture log;
    EXPECT_FALSE(map->GenConf());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest of it open.
    EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("导出失败", 0), 0u);
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
}

}  // namespace
}  // namespace hollin::tools::mapedit::testing
