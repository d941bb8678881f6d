#include "script/runtime/native_libraries.h"

#include <array>

#include <fmt/format.h>

#include "binding/lua_api.h"
#include "binding/native_module_files.h"
#include "binding/native_openers.h"
#include "binding/script_state.h"
#include "engine/base/log.h"

namespace hollin::script {

namespace {

constexpr std::array<std::string_view, 12> kOrder = {
    "sproto.core", "fixmath",   "fix_vec2", "fix_vec3", "fix_rot2", "fix_rot4",
    "collision2d", "navmesh2d", "lpeg",     "bit",      "cjson",    "cjson.safe",
};

}  // namespace

std::span<const std::string_view> NativeLibraryOrder() {
    return kOrder;
}

void OpenNativeLibraries(binding::ScriptState& state) {
    std::string missing;
    binding::NativeOpeners::Global().Open(state, kOrder,
                                          [&missing](std::string_view name, std::string_view why) {
                                              if (!why.empty()) {
                                                  engine::Log::Error(why);
                                                  return;
                                              }
                                              missing += (missing.empty() ? "" : ", ") + std::string(name);
                                          });
    lua_settop(state.L(), 0);
    if (!missing.empty()) {
        std::string folders;
        for (const std::string& f : binding::NativeModuleFiles::Folders())
            folders += (folders.empty() ? "" : ", ") + f;
        engine::Log::Info(
            fmt::format("native modules not supplied: {}; require of one fails (a studio supplies "
                        "each as a shared library exporting luaopen_<name> in a plugins folder: {})",
                        missing, folders.empty() ? "none is set" : folders));
    }
}

bool IsRunningScript(const binding::ScriptState& state) {
    if (!state.IsOpen()) return false;
    // Every script call starts on the main thread (coroutines are resumed from it), so while any
    // script code runs, the main thread has an active frame.
    lua_Debug ar;
    return lua_getstack(state.L(), 0, &ar) == 1;
}

}  // namespace hollin::script
