// The registration pass: the slots in their order, catalog entries at their places, and modules with
// nothing in them left out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding/binding.h"
#include "engine/base/log.h"
#include "script/runtime/binding_catalog.h"
#include "script/runtime/lua_binder.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using ::testing::ElementsAre;

class ScriptClassesTest : public ScriptTest {
  protected:
    /// Whether a class of that full name exists at the time of the call.
    bool Registered(binding::ClassRegistry& r, const char* name) { return r.FindQualified(name) != nullptr; }
};

TEST_F(ScriptClassesTest, CatalogSlotsRunAtTheirPlacesInTheOrder) {
    std::vector<std::string> seen;
    // The entry is stored now and runs when RegisterScriptClasses reaches its slot, with the
    // registry created further down. "NotiConst after" means that the class did not exist at that
    // moment, so its place is later in the order.
    BindingCatalog::Set("Crypt", [&](binding::ClassRegistry& r) {
        seen.push_back("Crypt in '" + r.CurrentModule() + "', NotiConst " +
                       (Registered(r, "NotiConst") ? "before" : "after"));
        r.StaticClass("Crypt").Constant("probe", 1);
    });
    BindingCatalog::Set("ByteBuffer", [&](binding::ClassRegistry& r) {
        // The expected text puts this slot inside the module Hollin, between LuaHelper and
        // LuaManager, and behind Engine.SceneObject.
        seen.push_back("ByteBuffer in '" + r.CurrentModule() + "', LuaHelper " +
                       (Registered(r, "Hollin.LuaHelper") ? "before" : "after") + ", LuaManager " +
                       (Registered(r, "Hollin.LuaManager") ? "before" : "after") + ", Engine " +
                       (Registered(r, "Engine.SceneObject") ? "before" : "after"));
    });
    binding::ScriptState state;
    // Has to exist before the registration to catch the line logged by it.
    engine::LogCapture log;
    RegisterScriptClasses(state.Registry());
    EXPECT_THAT(seen,
                ElementsAre("Crypt in '', NotiConst after",
                            "ByteBuffer in 'Hollin', LuaHelper before, LuaManager after, Engine before"));
    // Reads the constant through Lua, which shows that a class registered by a catalog entry
    // reaches the scripts.
    EXPECT_EQ(state.DoString("return Crypt.probe").front().Number(), 1);
    EXPECT_TRUE(log.Contains("Register lua type cost time: "));
}

TEST_F(ScriptClassesTest, EveryModuleIsFilledAndAnUnsetCatalogSlotLeavesNoClass) {
    binding::ScriptState state;
    RegisterScriptClasses(state.Registry());
    // In Lua, type of a missing field gives the text "nil" and raises no error, so an absent class
    // can be listed with the rest. This test sets no entry for ByteBuffer, and the table Hollin is
    // there without it.
    auto types = state.DoString(
        "return type(System), type(Binding), type(Hollin), type(Engine), type(Tween), type(Skeleton), "
        "type(Hollin.ByteBuffer)");
    std::vector<std::string> names;
    for (const auto& v : types) names.push_back(v.String());
    EXPECT_THAT(names, ElementsAre("table", "table", "table", "table", "table", "table", "nil"));
}

TEST_F(ScriptClassesTest, ManagersInheritFromManagerAndBase) {
    binding::ScriptState state;
    RegisterScriptClasses(state.Registry());
    const auto& r = state.Registry();
    const binding::ClassInfo* lua = r.FindQualified("Hollin.LuaManager");
    // ASSERT, because the checks that follow go through this pointer.
    ASSERT_NE(lua, nullptr);
    EXPECT_TRUE(lua->IsA(r.FindQualified("Manager")));
    EXPECT_TRUE(lua->IsA(r.FindQualified("Base")));
    EXPECT_TRUE(lua->IsA(r.FindQualified("Engine.Component")));
    EXPECT_TRUE(r.FindQualified("View")->IsA(r.FindQualified("Base")));
    EXPECT_TRUE(r.FindQualified("Hollin.Main")->IsA(r.FindQualified("Engine.Component")));
    EXPECT_TRUE(r.FindQualified("Engine.RectTransform")->IsA(r.FindQualified("Engine.Transform")));
}

}  // namespace
}  // namespace hollin::script::testing
