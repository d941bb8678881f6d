#include "core/lua_const.h"

#include <optional>

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/base/process_local.h"

namespace hollin::core {

namespace {
/// Computed at the first Get of a run, from the paths of that time.
std::optional<LuaConst>& Values() {
    static engine::ProcessLocal<std::optional<LuaConst>> values{engine::ProcessState::Stage::Core};
    return *values;
}
}  // namespace

LuaConst& LuaConst::Get() {
    auto& v = Values();
    if (!v) {
        LuaConst c;
        const std::string& data = engine::Application::dataPath();
        c.lua_dir = data + "/Hollin/Lua";
        c.binding_lua_dir = data + "/Hollin/" + kBindingFolder + "/Lua";
        c.lua_res_dir = fmt::format("{0}/{1}/Lua", engine::Application::persistentDataPath(), c.os_dir);
        v = std::move(c);
    }
    return *v;
}

}  // namespace hollin::core
