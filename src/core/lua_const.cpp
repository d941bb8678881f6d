#include "core/lua_const.h"

#include <optional>

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/base/process_state.h"

namespace hollin::core {

namespace {
std::optional<LuaConst>& Values() {
    static std::optional<LuaConst> values;
    return values;
}
}  // namespace

LuaConst& LuaConst::Get() {
    auto& v = Values();
    if (!v) {
        LuaConst c;
        const std::string& data = engine::Application::dataPath();
        c.luaDir = data + "/Hollin/Lua";
        c.bindingLuaDir = data + "/Hollin/" + kBindingFolder + "/Lua";
        c.luaResDir = fmt::format("{0}/{1}/Lua", engine::Application::persistentDataPath(), c.osDir);
        v = std::move(c);
    }
    return *v;
}

namespace {
const engine::ProcessState::Registration kReset{engine::ProcessState::Stage::Core, [] { LuaConst::Reset(); }};
}  // namespace

void LuaConst::Reset() {
    Values().reset();
}

}  // namespace hollin::core
