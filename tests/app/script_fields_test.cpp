// Templates against scripts: with everything the player registers, every field of a component type
// whose class scripts reach is a property of that class (or of a base class) under the field's name,
// unless its field list says why scripts do not see it; and no excluded field is seen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/host_registration.h"
#include "binding/binding.h"
#include "binding/lua_api.h"
#include "engine/base/log.h"
#include "engine/scene/component_types.h"
#include "script/runtime/lua_binder.h"
#include "support/process_reset.h"

namespace hollin {
namespace {

using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

class ScriptFieldsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetProcessState();
        engine::Log::SetEnabled(false);
        app::RegisterHostComponentTypes();
        app::RegisterScriptFaces();
        script::RegisterScriptClasses(state_.Registry());
        // The classes built on their first use are script-visible too.
        for (const std::string& name : state_.Registry().PreloadNames())
            state_.DoString("require '" + name + "'");
    }
    void TearDown() override { testing::ResetProcessState(); }

    /// The script class of exactly this C++ type, or null.
    const binding::ClassInfo* ScriptClassOf(std::type_index type) {
        for (const binding::ClassInfo* c : state_.Registry().PlacedClasses())
            if (c->type && std::type_index(*c->type) == type) return c;
        return nullptr;
    }

    /// Whether scripts read `name` on instances of the class: a property getter of it or of a base.
    bool HasProperty(const binding::ClassInfo& info, const std::string& name) const {
        lua_State* L = state_.L();
        for (const binding::ClassInfo* c = &info; c; c = c->base) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, c->getters);
            lua_getfield(L, -1, name.c_str());
            const bool found = !lua_isnil(L, -1);
            lua_pop(L, 2);
            if (found) return true;
        }
        return false;
    }

    binding::ScriptState state_;
};

TEST_F(ScriptFieldsTest, EveryTemplateFieldIsSeenByScriptsOrExcludedWithItsReason) {
    std::vector<std::string> faults;
    std::set<std::string> checked;
    for (const std::string& type_name : engine::ComponentTypes::Names()) {
        const engine::ComponentType* type = engine::ComponentTypes::Find(type_name);
        const binding::ClassInfo* info = ScriptClassOf(type->cpp_type);
        if (!info) continue;  // scripts never hold one of these as its own class
        checked.insert(type_name);
        for (const engine::FieldInfo& field : type->fields) {
            const std::string where = type_name + "." + field.name;
            const bool seen = HasProperty(*info, field.name);
            if (field.not_for_scripts.empty() && !seen)
                faults.push_back(where + ": " + info->qualified + " has no property '" + field.name +
                                 "', and the field list does not exclude it");
            if (!field.not_for_scripts.empty() && seen)
                faults.push_back(where + ": excluded (\"" + field.not_for_scripts + "\") but " +
                                 info->qualified + " has the property '" + field.name + "'");
        }
    }
    EXPECT_THAT(faults, IsEmpty());
    // Every way a face is registered took part: the engine's faces, a class built on first use, and
    // the faces of the core, the platform, the views and the widgets.
    EXPECT_THAT(checked, IsSupersetOf({"Slider", "BoxCollider", "SkeletonGraphic", "Main", "PlatformManager",
                                       "PageView", "PerspectiveUI"}));
}

}  // namespace
}  // namespace hollin
