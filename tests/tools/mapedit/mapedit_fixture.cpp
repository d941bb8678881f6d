/*
 * Gives each map test a reset engine and an empty project folder, and checks an export by running
 * it as Lua and comparing the result with the live rooms. The actual side is read off the Lua
 * stack, the expected side is built from the MapRoom fields, and both meet as ExportedRoom values
 * compared with ==. Spawn params on both sides pass through Canonical, so spacing and key order
 * make no difference. The field readers leave the stack as they found it; Get leaves its value
 * there for the caller to pop.
 */
#include "mapedit_fixture.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/task.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/process_reset.h"
#include "tools/mapedit/map_edit_types.h"

namespace hollin::tools::mapedit::testing {

namespace {

void ResetEngine() {
    hollin::testing::ResetProcessState();
}

/// A lua_State closed on scope exit.
struct Lua {
    lua_State* L = luaL_newstate();
    Lua() { luaL_openlibs(L); }
    ~Lua() { lua_close(L); }
    // A copy would close the same state a second time.
    Lua(const Lua&) = delete;
    Lua& operator=(const Lua&) = delete;
};

// Declared ahead because the two functions call each other for nested tables.
std::string Canonical(lua_State* L, int index);

// Writes a table as text that does not depend on the order lua_next visits it in: the entries are
// collected, sorted by the text of their keys and then joined. {1, x = true} gives
// {["x"]=true,[1]=1,}, since a quote sorts before a digit.
std::string CanonicalTableAt(lua_State* L, int index) {
    // A relative index would point elsewhere once the key and value are pushed, so it is made
    // absolute: with three values on the stack, -1 becomes 3.
    if (index < 0) index = lua_gettop(L) + index + 1;
    std::vector<std::pair<std::string, std::string>> entries;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        std::string value = Canonical(L, -1);
        // Only the value is popped. The key is now on top, where the next line reads it and where
        // lua_next needs it to go on.
        lua_pop(L, 1);
        entries.emplace_back(Canonical(L, -1), std::move(value));
    }
    std::sort(entries.begin(), entries.end());
    std::string out = "{";
    for (auto& [k, v] : entries) out += "[" + k + "]=" + v + ",";
    return out + "}";
}

// Leaves the stack and the value as they are. That matters for keys: lua_tolstring would turn a
// number into a string in place and confuse lua_next, so it is called on strings only.
std::string Canonical(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNUMBER:
            // Seventeen significant digits tell any two different doubles apart, while whole
            // numbers stay short: 5 prints as 5.
            return fmt::format("{:.17g}", lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            // The quoted, escaped form keeps the string "1" apart from the number 1, and the
            // explicit length keeps zero bytes inside the string.
            return fmt::format("{:?}", std::string(s, n));
        }
        case LUA_TTABLE:
            return CanonicalTableAt(L, index);
        default:
            // Functions and the like are given by type name only, so two different functions look
            // the same here.
            return fmt::format("<{}>", lua_typename(L, lua_type(L, index)));
    }
}

/// Field `name` of the table on top of the stack, pushed.
int Get(lua_State* L, const char* name) {
    // Pushes one value even when the field is absent (a nil), so the caller has exactly one to pop
    // in either case.
    lua_getfield(L, -1, name);
    return lua_type(L, -1);
}

// A wrong type is recorded as a failure but the reading goes on: the value is still popped, and
// the remaining fields are still read and compared.
int IntField(lua_State* L, const char* name) {
    EXPECT_EQ(Get(L, name), LUA_TNUMBER) << name;
    const int v = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return v;
}

double NumberField(lua_State* L, const char* name) {
    EXPECT_EQ(Get(L, name), LUA_TNUMBER) << name;
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
}

std::string StringField(lua_State* L, const char* name) {
    EXPECT_EQ(Get(L, name), LUA_TSTRING) << name;
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    std::string v = s ? std::string(s, n) : std::string();
    lua_pop(L, 1);
    return v;
}

/// The array `name` of spawn entries { id, {param}, refresh } or { id, refresh }.
std::vector<ExportedRoom::Spawn> Spawns(lua_State* L, const char* name, bool with_param) {
    std::vector<ExportedRoom::Spawn> out;
    if (Get(L, name) != LUA_TTABLE) {
        ADD_FAILURE() << name << " is not a table";
        lua_pop(L, 1);
        return out;
    }
    const int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        ExportedRoom::Spawn s;
        // An entry is three long with a param and two without. { 101, { 1,2 }, 30 } gives id 101,
        // param {[1]=1,[2]=2,} and refresh 30; { 7,60 } gives id 7, refresh 60 and an empty param.
        EXPECT_EQ(static_cast<int>(lua_objlen(L, -1)), with_param ? 3 : 2) << name << "[" << i << "]";
        lua_rawgeti(L, -1, 1);
        s.id = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        if (with_param) {
            lua_rawgeti(L, -1, 2);
            EXPECT_EQ(lua_type(L, -1), LUA_TTABLE) << name << "[" << i << "] param";
            s.param = Canonical(L, -1);
            lua_pop(L, 1);
        }
        lua_rawgeti(L, -1, with_param ? 3 : 2);
        s.refresh = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        out.push_back(std::move(s));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
}

}  // namespace

void MapEditTest::SetUp() {
    ResetEngine();
    // Tests read the lines through captures; the engine log would only repeat them on stderr.
    engine::Log::SetEnabled(false);
    RegisterMapEditTypes();
    // The test name and the process id keep tests that run at the same time in separate processes
    // out of each other's folders. The folder is emptied first in case an earlier run left one of
    // that name.
    project_ = std::filesystem::temp_directory_path() /
               fmt::format("hollin-mapedit-{}-{}",
                           ::testing::UnitTest::GetInstance()->current_test_info()->name(), ::getpid());
    std::filesystem::remove_all(project_);
    std::filesystem::create_directories(project_);
    engine::ProjectFiles::SetProjectPath(project_);
}

// The log switch and the project path outlive the test, so both are put back; otherwise later
// tests would run without a log and point at a folder that is deleted here.
void MapEditTest::TearDown() {
    ResetEngine();
    engine::Log::SetEnabled(true);
    engine::ProjectFiles::SetProjectPath(".");
    std::filesystem::remove_all(project_);
}

engine::Ref<RoomManager> MapEditTest::NewMap(const std::string& name) {
    auto root = engine::SceneObject::Create(name);
    return root->AddComponent<RoomManager>();
}

engine::Ref<MapRoom> MapEditTest::NewRoomObject(engine::Transform* parent, int32_t id, float x, float y,
                                                const std::string& name) {
    auto o = engine::SceneObject::CreateTemplate("room");
    auto room = o->AddComponent<MapRoom>();
    // The fields are filled in before the object goes under its parent, so whatever looks at it
    // from there on finds its id, name and cell.
    room->roomid = id;
    room->roomname = name;
    room->room_pos = {x, y};
    o->transform()->SetParent(parent, false);
    return room;
}

engine::Ref<MapRoom> MapEditTest::Add(RoomManager& manager, int32_t id, float x, float y) {
    auto room = NewRoomObject(manager.transform(), id, x, y);
    manager.AddRoom(*room);
    return room;
}

std::string CanonicalTable(const std::string& contents) {
    Lua lua;
    const std::string chunk = "return {" + contents + "}";
    // The chunk is run only if it compiled. Whichever step fails leaves its message on top of the
    // stack, where the next line picks it up.
    if (luaL_loadbuffer(lua.L, chunk.data(), chunk.size(), "=param") != 0 || lua_pcall(lua.L, 0, 1, 0) != 0)
        return std::string("<error: ") + lua_tostring(lua.L, -1) + ">";
    return Canonical(lua.L, -1);
}

std::map<int, ExportedRoom> LoadExport(const std::string& text) {
    std::map<int, ExportedRoom> out;
    Lua lua;
    lua_State* L = lua.L;
    if (luaL_loadbuffer(L, text.data(), text.size(), "=export") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        // ADD_FAILURE and a return stand in for ASSERT, which works only in functions that return
        // void.
        ADD_FAILURE() << "the export does not load: " << lua_tostring(L, -1) << "\n" << text;
        return out;
    }
    if (lua_type(L, -1) != LUA_TTABLE) {
        ADD_FAILURE() << "the export returns a " << luaL_typename(L, -1) << ", not a table";
        return out;
    }
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        EXPECT_EQ(lua_type(L, -2), LUA_TNUMBER) << "a key of the room table is not a number";
        const int key = static_cast<int>(lua_tointeger(L, -2));
        ExportedRoom r;
        r.id = IntField(L, "id");
        r.name = StringField(L, "name");
        r.desc = StringField(L, "desc");
        r.lingqi = NumberField(L, "lingqi");
        r.hide = NumberField(L, "hide");
        EXPECT_EQ(Get(L, "shop"), LUA_TBOOLEAN);
        r.shop = lua_toboolean(L, -1);
        lua_pop(L, 1);
        // The nested table stays on top while its fields are read, since the readers look at the
        // top of the stack; the pop brings the room back there.
        EXPECT_EQ(Get(L, "pos"), LUA_TTABLE);
        r.x = IntField(L, "x");
        r.y = IntField(L, "y");
        lua_pop(L, 1);
        EXPECT_EQ(Get(L, "connect"), LUA_TTABLE);
        r.up = IntField(L, "up");
        r.down = IntField(L, "down");
        r.left = IntField(L, "left");
        r.right = IntField(L, "right");
        lua_pop(L, 1);
        r.monster = Spawns(L, "monster", true);
        r.resource = Spawns(L, "resource", false);
        r.npc = Spawns(L, "npc", true);
        // Stored under the table's key, with the `id` field kept separately, so a key that
        // disagrees with its room's id shows up in the comparison.
        out[key] = std::move(r);
        lua_pop(L, 1);
    }
    return out;
}

ExportedRoom Expected(const MapRoom& room) {
    ExportedRoom r;
    r.id = room.roomid;
    r.name = room.roomname;
    r.desc = room.desc;
    // The export carries two decimals (tests pick values whose rounding is not in question).
    r.lingqi = std::round(static_cast<double>(room.lingqi) * 100) / 100;
    r.hide = std::round(static_cast<double>(room.hide) * 100) / 100;
    r.shop = room.m_has_shop;
    r.x = room.cell().x;
    r.y = room.cell().y;
    r.up = room.connect.up;
    r.down = room.connect.down;
    r.left = room.connect.left;
    r.right = room.connect.right;
    for (const auto& m : room.monster_ca) r.monster.push_back({m.id, CanonicalTable(m.param), m.refresh});
    // Resource spawns have no param; the empty text matches what Spawns leaves when it reads them.
    for (const auto& c : room.resource_ca) r.resource.push_back({c.id, "", c.refresh});
    for (const auto& n : room.npc_list) r.npc.push_back({n.id, CanonicalTable(n.param), n.refresh});
    return r;
}

// Compares in both directions: each registered room must be in the export with equal fields, and
// the export may hold no other. The rooms are keyed by id, so two with the same id would count as
// one.
void ExpectExportHolds(const std::string& text, const std::vector<engine::Ref<MapRoom>>& rooms) {
    const std::map<int, ExportedRoom> loaded = LoadExport(text);
    std::map<int, ExportedRoom> expected;
    for (const auto& room : rooms) expected[room->roomid] = Expected(*room);
    EXPECT_EQ(loaded.size(), expected.size());
    for (const auto& [id, want] : expected) {
        auto it = loaded.find(id);
        if (it == loaded.end()) {
            ADD_FAILURE() << "room " << id << " is missing from the export";
            continue;
        }
        EXPECT_EQ(it->second, want) << "room " << id << " differs; export:\n" << text;
    }
    for (const auto& [id, room] : loaded)
        EXPECT_TRUE(expected.count(id)) << "room " << id << " is in the export but not registered";
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no failure.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace hollin::tools::mapedit::testing
