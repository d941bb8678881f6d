#include "script/runtime/native_libraries.h"

#include <array>

#include <fmt/format.h>

#include "binding/lua_api.h"
#include "binding/native_openers.h"
#include "binding/script_state.h"
#include "engine/base/log.h"

namespace hollin::script {

namespace {

constexpr std::array<std::string_view, 12> kOrder = {
    "sproto.core", "fixmath",   "fix_vec2", "fix_vec3", "fix_rot2", "fix_rot4",
    "collision2d", "navmesh2d", "lpeg",     "bit",      "cjson",    "cjson.safe",
};

#ifdef NDEBUG
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

}  // namespace

std::span<const std::string_view> NativeLibraryOrder() {
    return kOrder;
}

void OpenNativeLibraries(binding::ScriptState& state) {
    binding::NativeOpeners::Global().Open(state, kOrder, [](std::string_view name) {
        if (kDevelopmentBuild)
            engine::Log::Info(fmt::format("native module {} has no opener; not opened", name));
    });
    lua_settop(state.L(), 0);
}

bool IsRunningScript(const binding::ScriptState& state) {
    if (!state.IsOpen()) return false;
    // Every script call starts on the main thread (coroutines are resumed from it), so while any
    // script code runs, the main thread has an active frame.
    lua_Debug ar;
    return lua_getstack(state.L(), 0, &ar) == 1;
}

}  // namespace hollin::script
