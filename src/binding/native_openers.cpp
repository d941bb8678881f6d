#include "binding/native_openers.h"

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
        auto it = openers_.find(name);
        if (it == openers_.end()) {
            if (missing) missing(name);
            continue;
        }
        detail::StackRestore restore(L);
        lua_pushcfunction(L, it->second);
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
