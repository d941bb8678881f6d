#include <cstdio>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "binding/call_depth.h"
#include "binding/debug_events.h"
#include "binding/host_call.h"
#include "binding/ref_slot.h"
#include "binding/registry_keys.h"
#include "binding/script_error.h"

namespace hollin::binding {

namespace {
constexpr const char* kTooDeep =
    "script calls nest too deep through the host (limit %d): the call is refused";
}  // namespace

int CallDepthLimit() {
    return detail::call_depth_limit.Get();
}

void SetCallDepthLimit(int limit) {
    if (limit < 1 || limit > kMaxCallDepthLimit)
        throw std::invalid_argument(
            fmt::format("the script call depth limit must be 1 to {}, not {}", kMaxCallDepthLimit, limit));
    detail::call_depth_limit.Set(limit);
}

int CallDepth() {
    return detail::t_call_depth.depth;
}

}  // namespace hollin::binding

namespace hollin::binding::detail {

namespace {
// Not per-run state: a message on its way from a catch block to the Lua error raised after it.
thread_local std::string g_pending_error;
}  // namespace

namespace {
/// The error at 1 as "message\nstack traceback:...".
int Traceback(lua_State* L) {
    if (!lua_isstring(L, 1)) {
        // Error objects that are not strings: use their __tostring, or name their type.
        if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
            lua_replace(L, 1);
        } else {
            lua_settop(L, 1);
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
            lua_replace(L, 1);
        }
    }
    lua_settop(L, 1);
    PushRegistry(L, &kTracebackKey);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);  // skip this handler
    lua_call(L, 2, 1);
    return 1;
}

/// The handler of safecall: the error goes to the error sink, so no caller receives it.
int SafeCallHandler(lua_State* L) {
    ScriptErrorRaised(L, false);
    return Traceback(L);
}
}  // namespace

int TracebackHandler(lua_State* L) {
    // At the outermost entry from the host the error leaves the scripts; deeper, it goes on into the
    // script that called the host, which may still catch it.
    ScriptErrorRaised(L, CallDepth() > 1);
    return Traceback(L);
}

void ThrowTooDeep() {
    char message[128];
    std::snprintf(message, sizeof message, kTooDeep, call_depth_limit.Get());
    throw ScriptError(message);
}

void ThrowCallError(lua_State* L, int status, int top) {
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    // Copied before the stack is reset, because the text belongs to a Lua string that may be
    // collected once popped.
    std::string message = text ? std::string(text, len) : std::string("(error without a message)");
    lua_settop(L, top);
    if (status == LUA_ERRMEM) throw ScriptError("not enough memory: " + message);
    if (status == LUA_ERRERR) throw ScriptError("error in the error handler: " + message);
    throw ScriptError::FromHandlerText(message);
}

void ProtectedCall(lua_State* L, int nargs, int nresults) {
    // With a top of 5 and 2 arguments the function is at 3. The handler is inserted there and
    // moves it to 4; removing the handler afterwards shifts the results down to start at 3. A
    // failure resets the top to 2.
    const int function_index = lua_gettop(L) - nargs;
    if (CallTooDeep()) {
        lua_settop(L, function_index - 1);
        ThrowTooDeep();
    }
    const CallDepthLevel level;
    lua_pushcfunction(L, TracebackHandler);
    lua_insert(L, function_index);
    const int status = lua_pcall(L, nargs, nresults, function_index);
    if (status != 0) ThrowCallError(L, status, function_index - 1);
    lua_remove(L, function_index);
}

void CallFromC(lua_State* L, int nargs, int nresults) {
    if (CallTooDeep()) {
        lua_pushfstring(L, kTooDeep, call_depth_limit.Get());
        lua_error(L);
    }
    // Protected, so that the level is left on an error too; the error then goes on unchanged.
    ++t_call_depth.depth;
    const int status = lua_pcall(L, nargs, nresults, 0);
    --t_call_depth.depth;
    if (status != 0) lua_error(L);
}

void PushJoinedAsPrint(lua_State* L, const char* caller) {
    const int n = lua_gettop(L);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, i);
        CallFromC(L, 1, 1);  // __tostring may print again
        if (!lua_isstring(L, -1)) luaL_error(L, "'tostring' must return a string to '%s'", caller);
        if (i > 1) luaL_addchar(&b, '\t');
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
}

namespace {
int SafeCall(lua_State* L) {
    luaL_checkany(L, 1);
    const int nargs = lua_gettop(L) - 1;
    // The message handler is the closure's upvalue: no closure is made per call.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    if (lua_pcall(L, nargs, 0, 1) == 0) {
        lua_pushboolean(L, 1);
        return 1;
    }
    // Only the handler and the message are left here; false goes beneath the message so that it is
    // returned first.
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}
}  // namespace

void PushReportingHandler(lua_State* L) {
    lua_pushcfunction(L, SafeCallHandler);
}

void PushSafeCall(lua_State* L) {
    lua_pushcfunction(L, SafeCallHandler);
    lua_pushcclosure(L, SafeCall, 1);
}

void SetPendingError(std::string_view message) {
    g_pending_error.assign(message);
}

int RaisePending(lua_State* L, int level) {
    luaL_where(L, level);
    lua_pushlstring(L, g_pending_error.data(), g_pending_error.size());
    // Lua has its own copy by now, and lua_error does not return, so the text must be cleared
    // before it.
    g_pending_error.clear();
    lua_concat(L, 2);
    return lua_error(L);
}

void ThrowEmptyHandle() {
    throw ScriptError("attempt to call an empty script function handle");
}

void ThrowStackOverflow() {
    throw ScriptError("stack overflow");
}

}  // namespace hollin::binding::detail
