#include "binding/native_openers.h"

#include "binding/native_module_files.h"
#include "binding/registry_keys.h"
#include "binding/script_state.h"

// The openers of Debian's module archives. Their headers live beside PUC Lua's in a folder that a
// LuaJIT build must not see, so they are declared here (lua-cjson.h lacks the safe variant anyway).
extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
#if !defined(HOLLIN_LUAJIT)
int luaopen_bit(lua_State* L);  // liblua5.1-bitop; LuaJIT's own is declared by lualib.h
#endif
}

namespace hollin::binding {

lua_CFunction LpegOpener() {
    return luaopen_lpeg;
}
lua_CFunction BitOpener() {
    return luaopen_bit;
}
lua_CFunction CjsonOpener() {
    return luaopen_cjson;
}
lua_CFunction CjsonSafeOpener() {
    return luaopen_cjson_safe;
}

namespace {
/// The state's package.cpath now ("" when there is none).
std::string PackageCpath(lua_State* L) {
    detail::StackRestore restore(L);
    detail::RawGetField(L, LUA_GLOBALSINDEX, "package");
    if (!lua_istable(L, -1)) return {};
    detail::RawGetField(L, -1, "cpath");
    const char* text = lua_tostring(L, -1);
    return text ? text : "";
}
}  // namespace

NativeOpeners::NativeOpeners() {
    RegisterOpener("lpeg", LpegOpener());
    RegisterOpener("bit", BitOpener());
    RegisterOpener("cjson", CjsonOpener());
    RegisterOpener("cjson.safe", CjsonSafeOpener());
}

NativeOpeners& NativeOpeners::Global() {
    // Not per-run state: the modules this program links, registered at start-up, the same in every run.
    static NativeOpeners openers;
    return openers;
}

void NativeOpeners::RegisterOpener(std::string name, lua_CFunction opener) {
    openers_[std::move(name)] = opener;
}

bool NativeOpeners::Has(std::string_view name) const {
    return openers_.find(name) != openers_.end();
}

void NativeOpeners::Open(ScriptState& state, std::span<const std::string_view> order,
                         const MissingCallback& missing) const {
    lua_State* L = state.L();
    for (std::string_view name : order) {
        lua_CFunction opener = nullptr;
        if (auto it = openers_.find(name); it != openers_.end()) {
            opener = it->second;
        } else {
            // Not linked: a shared library that the studio supplies, found along package.cpath.
            try {
                if (const auto found = NativeModuleFiles::Find(PackageCpath(L), name)) opener = found->opener;
            } catch (const std::runtime_error& e) {
                if (missing) missing(name, e.what());
                continue;
            }
            if (!opener) {
                if (missing) missing(name, {});
                continue;
            }
        }
        detail::StackRestore restore(L);
        lua_pushcfunction(L, opener);
        lua_pushlstring(L, name.data(), name.size());
        detail::ProtectedCall(L, 1, 1);
        if (lua_isnil(L, -1)) continue;
        // package.loaded[name] = the module, unless the opener registered itself.
        detail::PushLoaded(L);
        lua_pushlstring(L, name.data(), name.size());
        lua_rawget(L, -2);
        const bool registered = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!registered) {
            lua_pushlstring(L, name.data(), name.size());
            lua_pushvalue(L, -3);
            lua_rawset(L, -3);
        }
    }
}

}  // namespace hollin::binding
