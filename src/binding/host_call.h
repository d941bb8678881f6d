#pragma once
// Internal: one call of a script function from the host, the path under FunctionRef's Call and
// Invoke and CallTyped.
//
// Construction checks the handle and the call depth and pushes the message handler and the function;
// the caller pushes the arguments; Run calls; the destructor puts the stack back where it was,
// however the call ended. A call costs its pushes and one lua_pcall: the handle's slot names the
// state, so there is no look-up to find it, and the message handler is a value made once per state.
// Main thread only.

#include "binding/function_ref.h"
#include "binding/lua_api.h"
#include "binding/ref_slot.h"
#include "binding/registry_keys.h"

namespace hollin::binding::detail {

[[noreturn]] void ThrowEmptyHandle();
[[noreturn]] void ThrowStackOverflow();

class HostCall {
  public:
    /// Throws ScriptError, having pushed nothing, for an empty handle, a call past the depth limit
    /// (binding/call_depth.h) or a stack without room for `nargs` arguments.
    // Inline: every call from the host runs it.
    HostCall(const FunctionRef& fn, int nargs) {
        const ScriptRef::Slot* slot = static_cast<const ScriptRef&>(fn).slot_.get();
        lua_State* L = slot ? slot->core->L : nullptr;
        if (!L) ThrowEmptyHandle();
        if (CallTooDeep()) ThrowTooDeep();
        if (!lua_checkstack(L, nargs + LUA_MINSTACK)) ThrowStackOverflow();
        L_ = L;
        base_ = lua_gettop(L);
        // The handler is made when the state opens; a state that never opened gets one made here.
        if (slot->core->traceback_handler == LUA_NOREF)
            lua_pushcfunction(L, TracebackHandler);
        else
            lua_rawgeti(L, LUA_REGISTRYINDEX, slot->core->traceback_handler);
        lua_rawgeti(L, LUA_REGISTRYINDEX, slot->ref);
    }
    ~HostCall() { lua_settop(L_, base_); }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    lua_State* L() const { return L_; }
    /// Calls with the `nargs` values pushed since construction, leaving `nresults` results
    /// (LUA_MULTRET: all) from FirstResult() up. A Lua error becomes a ScriptError with the message
    /// and the traceback.
    void Run(int nargs, int nresults) {
        CallDepthLevel level;
        const int status = lua_pcall(L_, nargs, nresults, base_ + 1);
        if (status != 0) ThrowCallError(L_, status, base_);
    }
    int FirstResult() const { return base_ + 2; }

  private:
    lua_State* L_;
    int base_;  // the top before the call; the handler sits just above it
};

}  // namespace hollin::binding::detail
