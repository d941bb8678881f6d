// The script runtime manager: creation, starting the scripts from loose files and from bundles, calls by
// name and by handle, and shutting down (handles turn empty, nothing is closed twice or under a script).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding/script_pump_component.h"
#include "binding/script_state.h"
#include "core/app_facade.h"
#include "core/manager_catalog.h"
#include "core/manager_name.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/frame_loop.h"
#include "script/runtime/lua_manager.h"
#include "script/runtime/native_libraries.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using binding::Value;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LuaManagerTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The root object is kept in a member so that tests can check that the script pump was
        // added to it, or that it was not.
        root_ = engine::SceneObject::Create(core::Facade::kRootObjectName);
    }

    // Registers the manager under its name and returns what a lookup by that name finds, so a test
    // works with the same instance that Util reaches through the facade. The returned reference
    // does not keep the component alive: it turns empty once the component is destroyed.
    engine::Ref<LuaManager> Attach() {
        auto& facade = core::AppFacade::Instance();
        facade.AddManager<LuaManager>(core::ManagerName::Lua);
        return facade.GetManager<LuaManager>(core::ManagerName::Lua);
    }

    /// The editor with loose scripts under <project>/Hollin/Lua.
    void UseEditorProject() {
        // Call this before Attach. The manager's loader has already chosen between loose files and
        // bundles when Attach returns, so a later change of platform or flag would come too late.
        engine::Application::SetPlatform(engine::RuntimePlatform::WindowsEditor);
        engine::Application::SetDataPath((dir() / "project").string());
        core::AppConst::luaDebugMode = true;
    }
    void WriteMain(const std::string& source) { Write("project/Hollin/Lua/Main.lua", source); }

    // Evaluates one expression in the manager's own state and keeps only the first result; an
    // expression without results gives an empty Value. It goes through lua(), so it cannot be used
    // after ShutDown, when that pointer is null.
    static Value Eval(LuaManager& m, const std::string& expression) {
        auto results = m.lua()->DoString("return " + expression);
        return results.empty() ? Value() : results.front();
    }

    engine::Ref<engine::SceneObject> root_;
};

TEST_F(LuaManagerTest, CreationOpensTheNativeModulesAndRegistersTheClassesBeforeAnyScript) {
    // The capture has to exist before Attach, because the lines checked below are written while
    // the manager is being created.
    engine::LogCapture log;
    auto lua = Attach();
    ASSERT_TRUE(lua);
    ASSERT_NE(lua->lua(), nullptr);
    EXPECT_FALSE(lua->lua()->Started()) << "no game script has run";
    // The four type names are joined so that a single comparison covers all modules. A module that
    // was not opened makes require raise, and one with a wrong field changes the text.
    EXPECT_EQ(Eval(*lua,
                   "type(require('cjson').encode) .. type(require('cjson.safe').decode) .. "
                   "type(require('lpeg').match) .. type(require('bit').band)")
                  .String(),
              "functionfunctionfunctionfunction");
    EXPECT_EQ(Eval(*lua, "require('cjson.safe').decode('{') == nil").Truthy(), true)
        << "the safe variant returns nil for bad input instead of raising";
    EXPECT_EQ(Eval(*lua, "type(Hollin.Util) .. type(NotiConst) .. type(Engine.SceneObject) .. type(Manager)")
                  .String(),
              "tabletabletabletable");
    EXPECT_EQ(Eval(*lua, "NotiConst.START_UP").String(), "StartUp");
    EXPECT_TRUE(log.Contains("Register lua type cost time: "));
    // In every build, one line names the modules that no one supplied; the linked ones open quietly.
    EXPECT_TRUE(
        log.Contains("native modules not supplied: sproto.core, fixmath, fix_vec2, fix_vec3, fix_rot2, "
                     "fix_rot4, collision2d, navmesh2d; require of one fails"));
    EXPECT_FALSE(log.Contains("lpeg")) << "linked modules open quietly";
    // package.loaded is read instead of calling require, which would try to load the library and
    // so change the very thing being checked.
    EXPECT_EQ(Eval(*lua, "package.loaded['socket']").IsNil(), true) << "the socket libraries are not opened";
}

TEST_F(LuaManagerTest, InitStartRunsMainFromTheProjectFoldersAndLaunchesThePump) {
    UseEditorProject();
    Write("project/Hollin/Binding/Lua/helper.lua", "return {name = 'helper'}");
    // Running the file only loads the helpers, sets the counters and defines Main. The global
    // "started" is assigned inside Main, so finding it set proves that InitStart also called the
    // function after running the chunk.
    WriteMain(R"(
        local helper = require "helper"          -- the binding layer's own folder, second on the path
        local skill = require "logic.battle.skill"
        ticks, late = 0, 0
        function Main()
          started = helper.name .. "+" .. skill
          UpdateBeat:Add(function() ticks = ticks + 1 end)
          LateUpdateBeat:Add(function() late = late + 1 end)
        end)");
    // The dots in logic.battle.skill stand for folders, so require has to arrive at this nested
    // path.
    Write("project/Hollin/Lua/logic/battle/skill.lua", "return 'skill'");
    auto lua = Attach();
    EXPECT_FALSE(lua->loader()->beZip);
    lua->InitStart();
    EXPECT_EQ(Eval(*lua, "started").String(), "helper+skill");
    ASSERT_TRUE(lua->loop());
    EXPECT_EQ(lua->loop()->gameObject(), root_.get()) << "the pump sits on the framework root object";
    // Each beat fires once a frame, so three frames leave both counters at 3. A pump attached
    // twice would give 6.
    for (int i = 0; i < 3; ++i) engine::FrameLoop::RunFrame(1.0f / 60);
    EXPECT_EQ(Eval(*lua, "ticks").Number(), 3);
    EXPECT_EQ(Eval(*lua, "late").Number(), 3);
    EXPECT_TRUE(lua->loader()->Bundles().empty()) << "no bundle is registered for loose scripts";
}

TEST_F(LuaManagerTest, OutsideTheEditorScriptsComeFromTheBundlesOfThePointerSizesFolder) {
    // Each bundle holds a Main that stores its own label in the global "from", which tells
    // afterwards which folder was read.
    const auto bundle = [&](const std::string& folder, const std::string& main) {
        engine::BundleWriter writer("lua.unity3d", false);
        const std::string source = "function Main() from = '" + main + "' end";
        writer.Add("Main.lua.bytes",
                   Util::ProtectLua(std::vector<std::uint8_t>(source.begin(), source.end())));
        const fs::path file = fs::path(Util::DataPath()) / folder / "lua.unity3d";
        fs::create_directories(file.parent_path());
        writer.Write(file);
    };
    // Both folders are filled on purpose. With the common one present as well, "sized" can only
    // come from the folder for this build's pointer size being preferred.
    bundle("lua", "lua");
    bundle(sizeof(void*) == 8 ? "lua64" : "lua32", "sized");
    auto lua = Attach();
    ASSERT_TRUE(lua->loader()->beZip);
    lua->InitStart();
    EXPECT_EQ(Eval(*lua, "from").String(), "sized");
}

TEST_F(LuaManagerTest, AFailingEntryScriptRaisesWithItsTracebackAndStartsNoPump) {
    UseEditorProject();
    WriteMain("local function deep() error('boom') end\nfunction Main() deep() end");
    auto lua = Attach();
    // The exception is caught by hand because its message and traceback are both inspected. Lua
    // puts the script position in front of the text given to error, so the message is searched for
    // "boom" and not compared whole.
    try {
        lua->InitStart();
        FAIL() << "InitStart should have raised";
    } catch (const binding::ScriptError& e) {
        EXPECT_THAT(e.message(), HasSubstr("boom"));
        EXPECT_THAT(e.traceback(), HasSubstr("Main.lua"));
    }
    // The pump is looked for in two places: the manager's reference and the root object. A pump
    // left on the root after a failed start would go on driving a state whose scripts never came
    // up.
    EXPECT_FALSE(lua->loop());
    EXPECT_FALSE(root_->GetComponent<binding::ScriptPumpComponent>());
}

TEST_F(LuaManagerTest, AMainScriptWithoutMainIsAnError) {
    UseEditorProject();
    // This chunk runs without error and defines no Main, so the exception comes from the missing
    // entry function and not from loading the file.
    WriteMain("x = 1");
    auto lua = Attach();
    EXPECT_THROW(lua->InitStart(), binding::ScriptError);
    EXPECT_FALSE(lua->loop());
}

TEST_F(LuaManagerTest, CallFunctionResolvesDottedNamesAndCallsNothingForMissingOnes) {
    auto lua = Attach();
    // The two functions add different amounts to the counter, 1 for f and 100 for g, so the total
    // shows which of them ran and how often.
    lua->lua()->DoString(R"(
        M = {calls = 0, n = 5, sub = {}}
        function M.f(a, b) M.calls = M.calls + 1 return a + b, "x" end
        function M.sub.g() M.calls = M.calls + 100 return "g" end
        function top() return "top" end)");
    const Value args[] = {1, 2};
    auto results = lua->CallFunction("M.f", args);
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ((*results)[0].Number(), 3);
    EXPECT_EQ((*results)[1].String(), "x");
    EXPECT_EQ(lua->CallFunction("M.sub.g")->front().String(), "g");
    EXPECT_EQ(lua->CallFunction("top")->front().String(), "top");

    engine::LogCapture log;
    // The names fail in different ways: an absent field, an absent table, a value that is not a
    // function, a step through a number, a step through a function, an empty name and an empty
    // part between dots. Each must end in an empty result and not in a script error.
    for (const char* missing : {"M.missing", "Nope.f", "M.n", "M.n.f", "M.sub.g.h", "", "M..f"})
        EXPECT_EQ(lua->CallFunction(missing), std::nullopt) << missing;
    EXPECT_TRUE(log.Contains("Lua function M.missing not exists"));
    // 101 is one call of f plus one of g from above. The count is read before the Util call below,
    // which runs f once more.
    EXPECT_EQ(Eval(*lua, "M.calls").Number(), 101) << "a missing name calls nothing";

    // The same through Util, which finds the registered manager.
    EXPECT_EQ(Util::CallMethod("M", "f", args)->front().Number(), 3);
    EXPECT_EQ(Util::CallMethod("M", "missing"), std::nullopt);
}

TEST_F(LuaManagerTest, GetFunctionGivesAHandleOnlyForAFunctionOfAGlobalTable) {
    auto lua = Attach();
    // M.f is a number and N is a global that is not a table, so the lookup can fail at the
    // function as well as at the module.
    lua->lua()->DoString("M = {f = 3, g = function() return 7 end} N = 4");
    EXPECT_FALSE(lua->GetFunction("M", "f")) << "a number is not a function";
    EXPECT_FALSE(lua->GetFunction("M", "absent"));
    EXPECT_FALSE(lua->GetFunction("Absent", "g"));
    EXPECT_FALSE(lua->GetFunction("N", "g")) << "the module is not a table";
    binding::FunctionRef g = lua->GetFunction("M", "g");
    ASSERT_TRUE(g);
    EXPECT_EQ(g.Call().front().Number(), 7);
    EXPECT_TRUE(Util::GetLuaFunction("M", "g"));
}

TEST_F(LuaManagerTest, UtilFindsNoManagerWhenNoneIsRegistered) {
    // This test never calls Attach, so the facade has nothing under the Lua name and each Util
    // call must cope with that.
    EXPECT_EQ(Util::CallMethod("M", "f"), std::nullopt);
    EXPECT_FALSE(Util::GetLuaFunction("M", "f"));
    Util::ClearMemory();  // nothing to collect, nothing to fail
}

TEST_F(LuaManagerTest, ShutDownEmptiesEveryHandleAndLeavesTheRegistry) {
    UseEditorProject();
    WriteMain("function Main() end function Later() return 1 end");
    auto lua = Attach();
    lua->InitStart();
    binding::FunctionRef later = lua->lua()->GetFunction("Later");
    // The callback is built from a handle while the state is alive and is run only after the state
    // has gone.
    auto tween_done = Util::GenTweenCallback(later);
    ASSERT_TRUE(later);
    // Taken before ShutDown so that the destruction of the pump can still be observed through it
    // at the end.
    auto pump = lua->loop();
    lua->ShutDown();
    EXPECT_FALSE(later) << "the state is gone, and its handles with it";
    // The manager component itself outlives ShutDown until the end of the frame, which is why it
    // can still be asked for its state and loader here.
    EXPECT_EQ(lua->lua(), nullptr);
    EXPECT_EQ(lua->loader(), nullptr);
    EXPECT_FALSE(core::AppFacade::Instance().GetManager(core::ManagerName::Lua));
    EXPECT_EQ(Util::CallMethod("M", "f"), std::nullopt);
    tween_done();  // an orphaned callback calls nothing
    engine::FrameLoop::RunFrame(1.0f /
                                60);  // the component and the pump are destroyed at the end of the frame
    EXPECT_FALSE(lua);
    EXPECT_FALSE(pump);
    EXPECT_TRUE(reported.empty());
}

TEST_F(LuaManagerTest, DestroyingTheComponentWithoutShutDownDisposesTheState) {
    auto lua = Attach();
    lua->lua()->DoString("function F() end");
    binding::FunctionRef fn = lua->lua()->GetFunction("F");
    ASSERT_TRUE(fn);
    // Immediate destruction bypasses ShutDown, so the state must be disposed of by the component's
    // own teardown, and handles given out earlier must turn empty all the same.
    engine::DestroyImmediate(lua);
    EXPECT_FALSE(fn);
}

/// Start-up with the script runtime manager and plain managers for the other names.
class LuaManagerRebootTest : public LuaManagerTest {
  protected:
    void SetUp() override {
        LuaManagerTest::SetUp();
        using core::ManagerName;
        // Managers are registered in the catalog before StartUp, which creates them from it. The
        // other names get the plain base class, since these tests need only the script runtime to
        // be real.
        core::ManagerCatalog::RegisterManager<LuaManager>(ManagerName::Lua);
        for (const char* name : {ManagerName::Panel, ManagerName::Sound, ManagerName::Network,
                                 ManagerName::Resource, ManagerName::Game, ManagerName::Push})
            core::ManagerCatalog::RegisterManager<core::Manager>(name);
        core::AppFacade::Instance().StartUp();
    }
    // Looks the manager up anew on each call, because a restart puts a different instance under
    // the same name.
    engine::Ref<LuaManager> Lua() {
        return core::AppFacade::Instance().GetManager<LuaManager>(core::ManagerName::Lua);
    }
};

TEST_F(LuaManagerRebootTest, AShutDownByTheFrameworkEmptiesTheOldStatesHandlesAndANewStartGetsANewState) {
    auto first = Lua();
    ASSERT_TRUE(first);
    first->lua()->DoString("function Old() return 'old' end");
    binding::FunctionRef old = first->lua()->GetFunction("Old");
    ASSERT_TRUE(old);
    // Handles turn empty during Shutdown itself, whereas the removal of the managers is checked
    // only after a frame has run, when the destroyed components are gone.
    core::AppFacade::Instance().Shutdown();
    EXPECT_FALSE(old);
    engine::FrameLoop::RunFrame(1.0f / 60);
    EXPECT_TRUE(core::AppFacade::Instance().AllManagerRemoved());
    core::AppFacade::Instance().StartUp();
    auto second = Lua();
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.raw());
    EXPECT_FALSE(old) << "a new state does not revive the old state's handles";
    EXPECT_TRUE(second->lua()->GetTable("Hollin.Util")) << "registration runs again for the new state";
}

TEST_F(LuaManagerRebootTest, ARebootRequestedFromInsideAScriptClosesTheStateOnlyAfterTheScriptReturns) {
    auto lua = Lua();
    // The state is remembered as a raw pointer because the manager drops its own during the
    // reboot. It may be used only until the next frame, which closes the state.
    binding::ScriptState* state = lua->lua();
    // After asking for the reboot the script goes on allocating a thousand strings and calls a
    // function defined earlier. Closing the state inside RebootGame would pull it away beneath the
    // running chunk.
    auto results = state->DoString(R"(
        keep = function() return "still here" end
        Hollin.Main.RebootGame()          -- shuts every manager down while this script runs
        local after = {}
        for i = 1, 1000 do after[i] = tostring(i) end   -- the state must still be usable here
        return keep(), #after)");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].String(), "still here");
    EXPECT_EQ(results[1].Number(), 1000);
    // The handle is fetched through the remembered pointer, after the script has returned and
    // before the next frame. It then shows the moment of closing: valid here, empty after
    // RunFrame.
    binding::FunctionRef keep = state->GetFunction("keep");
    ASSERT_TRUE(keep) << "closed only at the next frame";
    EXPECT_EQ(lua->lua(), nullptr) << "the manager lets go of the state at once";
    EXPECT_FALSE(core::AppFacade::Instance().GetManager(core::ManagerName::Lua));
    engine::FrameLoop::RunFrame(1.0f / 60);  // the next frame closes it
    EXPECT_FALSE(keep);
    EXPECT_TRUE(core::Main::rebooted);
}

}  // namespace
}  // namespace hollin::script::testing
