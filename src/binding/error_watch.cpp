// pcall, xpcall and coroutine.resume that tell the debugger of the errors they receive (debug_events.h).
//
// On LuaJIT the replacements are Lua functions over its own xpcall, which takes arguments and lets a
// coroutine yield across it, so they behave as the built-ins do. On PUC Lua, where no coroutine yields
// across a pcall anyway, pcall and xpcall are C functions as the originals are. coroutine.resume is a
// Lua function on both.

#include <stdexcept>
#include <string>

#include "binding/debug_events.h"
#include "binding/registry_keys.h"
#include "binding/stack_guard.h"

namespace hollin::binding::detail {

namespace {

/// notify(error): a script's pcall or xpcall received this error.
int NotifyCaught(lua_State* L) {
    lua_settop(L, 1);
    ScriptErrorRaised(L, true);
    return 0;
}

/// notify_coroutine(co, error): a script's coroutine.resume received this error.
int NotifyCoroutine(lua_State* L) {
    lua_settop(L, 2);
    if (lua_State* co = lua_tothread(L, 1)) CoroutineFailed(L, co, 2, true);
    return 0;
}

// The chunk gets notify and notify_coroutine. On PUC Lua it replaces coroutine.resume only.
constexpr std::string_view kWatchSource = R"lua(
local notify, notify_coroutine, replace_pcall = ...
local select, resume = select, coroutine.resume
if replace_pcall then
  local xpcall, pcall = xpcall, pcall
  local function handler(e) notify(e) return e end
  _G.pcall = function(f, ...)
    if f == nil and select("#", ...) == 0 then return pcall() end
    return xpcall(f, handler, ...)
  end
  _G.xpcall = function(f, msgh, ...)
    return xpcall(f, function(e) notify(e) return msgh(e) end, ...)
  end
end
local function resumed(co, ok, ...)
  if not ok then notify_coroutine(co, (...)) end
  return ok, ...
end
coroutine.resume = function(co, ...) return resumed(co, resume(co, ...)) end
)lua";

#if !defined(HOLLIN_LUAJIT)
/// The message handler of the C pcall: tells, and returns the error as it was.
int PcallHandler(lua_State* L) {
    ScriptErrorRaised(L, true);
    lua_settop(L, 1);
    return 1;
}

/// The message handler of the C xpcall: tells, then runs the script's handler (its upvalue).
int XpcallHandler(lua_State* L) {
    ScriptErrorRaised(L, true);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

/// pcall(f, ...), as the built-in, with PcallHandler as its message handler.
int WatchedPcall(lua_State* L) {
    luaL_checkany(L, 1);
    lua_pushcfunction(L, PcallHandler);
    lua_insert(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

/// xpcall(f, msgh), as the built-in (no arguments for f, as in Lua 5.1).
int WatchedXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushcclosure(L, XpcallHandler, 1);  // takes msgh
    lua_insert(L, 1);                       // [handler, f]
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}
#endif

}  // namespace

void InstallErrorWatch(lua_State* L) {
    HOLLIN_STACK_GUARD(L, 0);
#if defined(HOLLIN_LUAJIT)
    constexpr bool kLuaPcall = true;
#else
    constexpr bool kLuaPcall = false;
    lua_pushcfunction(L, WatchedPcall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, WatchedXpcall);
    lua_setglobal(L, "xpcall");
#endif
    if (luaL_loadbuffer(L, kWatchSource.data(), kWatchSource.size(), "=(debugger)") != 0) {
        const std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        throw std::logic_error("the debugger's error watch: " + message);
    }
    lua_pushcfunction(L, NotifyCaught);
    lua_pushcfunction(L, NotifyCoroutine);
    lua_pushboolean(L, kLuaPcall);
    if (lua_pcall(L, 3, 0, 0) != 0) {
        const std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        throw std::logic_error("the debugger's error watch: " + message);
    }
}

}  // namespace hollin::binding::detail
