// The command line, run as a program on a copy of the example map.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/scene_document.h"
#include "mapedit_fixture.h"
#include "tools/mapedit/map_document.h"

#include "support/run_command.h"

namespace hollin::tools::mapedit::testing {
namespace {

namespace fs = std::filesystem;

using Outcome = hollin::testing::CommandResult;

// Single-quotes one argument for the shell. Inside single quotes only the quote itself is special,
// so it is written by closing the string, adding an escaped quote and opening the string again:
// it's becomes 'it'\''s'. An empty string still makes one (empty) argument.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `args` reaches the shell as it stands, so one string can carry several words; a path in it has
// to go through Quote first. Standard error is folded into the output, so error messages can be
// matched there, and an exact match also shows that nothing else was printed.
Outcome Mapedit(const std::string& args) {
    return hollin::testing::RunCommand(Quote(std::string(HOLLIN_BIN_DIR) + "/hollin-mapedit") + " " + args +
                                       " 2>&1");
}

class MapEditCliTest : public MapEditTest {
  protected:
    // The base SetUp has to run first: it makes the empty project folder that the copy goes into.
    // Working on a copy keeps the edits out of the example map and out of the other tests.
    void SetUp() override {
        MapEditTest::SetUp();
        map_ = project_ / "demo.map.json";
        fs::copy_file(fs::path(HOLLIN_SOURCE_DIR) / "examples/demo/maps/demo.map.json", map_);
    }
    std::string Map() const { return Quote(map_.string()); }
    fs::path map_;
};

TEST_F(MapEditCliTest, CheckExportAndLinesOnTheExampleMap) {
    Outcome check = Mapedit("check " + Map());
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "6 rooms registered, 0 errors\n");

    Outcome exp = Mapedit("export " + Map() + " --project " + Quote(project_.string()));
    EXPECT_EQ(exp.status, 0) << exp.output;
    EXPECT_NE(exp.output.find("info: 导出成功"), std::string::npos) << exp.output;
    const std::string text = ReadFile(project_ / "Assets/Hollin/lua/share/config/roomdemo.lua");
    // The export is checked by running it, so the quotes and the line break in the descriptions
    // below have to survive escaping and come back as the same characters.
    const auto rooms = LoadExport(text);
    ASSERT_EQ(rooms.size(), 6u) << text;
    EXPECT_EQ(rooms.at(3).desc, "门口挂着\"悦来\"二字");
    EXPECT_EQ(rooms.at(6).desc, "云海翻腾\n日出时最美");
    EXPECT_EQ(rooms.at(2).right, 4);
    // The same rooms as the library registers from the same file.
    const MapDocument doc = MapDocument::Load(map_);
    ExpectExportHolds(text, doc.manager().Rooms());

    Outcome lines = Mapedit("lines " + Map());
    EXPECT_EQ(lines.status, 0) << lines.output;
    EXPECT_NE(lines.output.find("(31, 0, 0) -> (269, 0, 0)\n"), std::string::npos) << lines.output;
    EXPECT_NE(lines.output.find("(269, 0, 0) -> (31, 0, 0)\n"), std::string::npos)
        << "each room draws its side";
    EXPECT_EQ(std::count(lines.output.begin(), lines.output.end(), '\n'), 10) << "five connections, twice";
}

TEST_F(MapEditCliTest, EditsAreSaved) {
    // Each command is a process of its own, so what one did reaches the next through the map file
    // alone. Room 7 takes cell 0,-1 here, which is why the second `new` finds it occupied.
    Outcome made = Mapedit("new " + Map() + " 0 -1 --template 1");
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(made.output, "added room 7 at 0,-1\n");
    Outcome taken = Mapedit("new " + Map() + " 0 -1");
    EXPECT_EQ(taken.status, 1);
    EXPECT_EQ(taken.output, "error: 该位置0,-1已经有房间了\n");

    Outcome removed = Mapedit("remove " + Map() + " 2");
    EXPECT_EQ(removed.status, 0) << removed.output;
    EXPECT_EQ(removed.output, "info: 删除2号房间\n");

    {
        const MapDocument doc = MapDocument::Load(map_);
        auto& manager = doc.manager();
        // Six rooms, plus the new one, less the removed one. Room 7 has the name of its template,
        // room 1, and room 1 as its upper neighbour; room 1's link to the right is 0 because room
        // 2 is gone.
        EXPECT_EQ(manager.Rooms().size(), 6u);
        EXPECT_FALSE(manager.RoomWithId(2)) << "the removed room's object is gone from the file";
        ASSERT_TRUE(manager.RoomWithId(7));
        EXPECT_EQ(manager.RoomWithId(7)->roomname, "镇口");
        EXPECT_EQ(manager.RoomWithId(7)->connect.up, 1);
        EXPECT_EQ(manager.RoomWithId(1)->connect.right, 0);
    }

    // Move a group off the grid by hand; adjust snaps it back.
    auto json = engine::ParseDocument(ReadFile(map_), "map");
    json["children"][1]["transform"]["position"] = {1040.0, 70.0, 5.0};  // 3.47 and 0.54 cells
    { std::ofstream(map_) << json.dump(2); }
    // The temporary stream closed the file at the end of its statement, so the command reads the
    // new position. Each axis goes to the nearest cell: 3.47 to 3 and 0.54 to 1.
    Outcome adjusted = Mapedit("adjust " + Map() + " 后山");
    EXPECT_EQ(adjusted.status, 0) << adjusted.output;
    EXPECT_EQ(adjusted.output, "group 'DemoMap/后山' is at cell 3,1\n");
    const MapDocument doc = MapDocument::Load(map_);
    EXPECT_EQ(doc.manager().RoomWithId(5)->room_pos, (engine::Vector2{3, 1}));
    EXPECT_EQ(doc.manager().RoomWithId(6)->room_pos, (engine::Vector2{3, 2}));
}

// Status 2 means the command line itself is wrong, a missing project folder included. Status 1
// means the command was understood but the map cannot be read or does not hold what was asked for.
TEST_F(MapEditCliTest, BadArgumentsAndUnreadableMaps) {
    const struct {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"", 2, "a command is required: check, new, remove, adjust, export, lines"},
        {"new " + Map() + " one 2", 2, "X: not a whole number: one"},
        {"new " + Map() + " 1", 2, "missing Y"},
        {"remove " + Map() + " 1 2", 2, "unexpected argument 2"},
        {"export " + Map() + " --project /no/such/folder", 2, "--project: directory does not exist"},
        {"check /no/such/map.json", 1, "cannot read map '/no/such/map.json'"},
        {"check " + Quote(project_.string()), 1, "it is a folder"},
        {"remove " + Map() + " 42", 1, "has no registered room 42"},
        {"new " + Map() + " 9 9 --template 42", 1, "has no registered room 42 to copy"},
        {"adjust " + Map() + " nowhere", 1, "has no group (RoomParent) named 'nowhere'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome run = Mapedit(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }

    // The JSON is well formed, but `roomid` is text where a number belongs. The message has to
    // carry the full path, so that a person can tell which map is at fault.
    const fs::path broken = project_ / "broken.json";
    {
        std::ofstream(broken) << "{\"name\": \"M\", \"components\": [{\"type\": \"MapRoom\", \"fields\": "
                                 "{\"roomid\": \"x\"}}]}";
    }
    Outcome run = Mapedit("check " + Quote(broken.string()));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(broken.string()), std::string::npos) << run.output;

    // Maps past the document bounds: a clear error and status 1, never a crash. The deep one is a
    // million levels of children (it used to overflow the stack); the huge one is a sparse file.
    std::string deep;
    // Each level takes 24 bytes to open and 2 to close, 26,000,000 bytes in all. That stays under
    // the limit of 33,554,432 bytes, so the depth limit is what refuses this map and not the size
    // limit.
    for (int i = 0; i < 1'000'000; ++i) deep += R"({"name":"n","children":[)";
    for (int i = 0; i < 1'000'000; ++i) deep += "]}";
    const fs::path deep_map = project_ / "deep.map.json";
    std::ofstream(deep_map) << deep;
    const fs::path huge_map = project_ / "huge.map.json";
    std::ofstream(huge_map) << "{";
    // 1 << 32 is 4,294,967,296 bytes, the size the message below quotes. The one is widened first
    // because shifting a 32-bit int by 32 is undefined.
    fs::resize_file(huge_map, std::uintmax_t{1} << 32);
    const std::pair<fs::path, std::string> unbounded[] = {
        {deep_map, "deep.map.json: nested deeper than the limit of 128 levels"},
        {huge_map, "cannot read map '" + huge_map.string() +
                       "': larger than the limit of 33554432 bytes (4294967296 bytes)"},
    };
    for (const auto& [map, says] : unbounded) {
        for (const char* sub : {"check", "export", "new"}) {
            // `new` also gets a cell: without one it would stop at the command line with status 2
            // and the map's bounds would go untested.
            Outcome refused =
                Mapedit(std::string(sub) + " " + Quote(map.string()) + (sub[0] == 'n' ? " 1 1" : ""));
            EXPECT_EQ(refused.status, 1) << sub << " " << map << ": " << refused.output;
            EXPECT_NE(refused.output.find(says), std::string::npos) << refused.output;
        }
    }

    // Help has to win over the checks for required arguments: no map is given here, yet the status
    // is 0.
    for (const char* sub : {"check", "new", "remove", "adjust", "export", "lines"}) {
        Outcome help = Mapedit(std::string(sub) + " --help");
        EXPECT_EQ(help.status, 0) << sub;
        EXPECT_NE(help.output.find("Usage:"), std::string::npos) << sub;
    }
}

}  // namespace
}  // namespace hollin::tools::mapedit::testing
