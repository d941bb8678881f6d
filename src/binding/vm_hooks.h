#pragma once
// Internal: the one debug hook of a script state, shared by those that need one. Not for host code.
//
// Counters take count events, each at its own interval of VM instructions: the frame watchdog, and the
// script profiler on PUC Lua. The tracer (the debugger, at most one) takes count events too, and the
// call, return and line events it asks for, per thread: line events only where a breakpoint or a step
// needs them. The state's hook is the union, counting at the smallest interval that anyone asked for.
//
// PUC Lua keeps a hook per thread, and a coroutine takes its creator's when it is made; LuaJIT keeps one
// for the whole VM, so there a thread's mask is every thread's. A thread whose hook is out of date (a
// counter added or removed since it last ran) is brought up to date at its next event; the tracer sets
// the hook of threads it learns of (a coroutine about to be resumed) itself.
//
// LuaJIT calls hooks in interpreted code only: a user that needs every event asks for the compiler to
// be off (RequireInterpreter), and it is switched on again once nobody asks.
//
// Main thread only. One per ScriptState, made with it; its hook outlives the tracer and counters that
// leave, doing nothing for them.

#include <vector>

#include "binding/lua_api.h"

namespace hollin::binding::detail {

class VmHooks;

class HookUser {
  public:
    virtual ~HookUser() = default;
    /// An event this user takes, on thread L (the running one). Leaves the stack as it found it, or
    /// returns true with an error message pushed, which the hook then raises at the running code (the
    /// watchdog stopping a script). Raises nothing itself.
    virtual bool OnHook(VmHooks& hooks, lua_State* L, lua_Debug* ar) = 0;
};

class VmHooks {
  public:
    explicit VmHooks(lua_State* main);
    ~VmHooks();
    VmHooks(const VmHooks&) = delete;
    VmHooks& operator=(const VmHooks&) = delete;

    /// The hooks of the state that L (any of its threads) belongs to; null for a state with none.
    static VmHooks* Of(lua_State* L);

    void AddCounter(HookUser* user, int instructions);
    void RemoveCounter(HookUser* user);

    /// Makes `tracer` the state's tracer, taking count events every `instructions` (0: none) and the
    /// events each thread's trace mask names (none at first). Replaces an earlier tracer.
    void SetTracer(HookUser* tracer, int instructions);
    void ClearTracer();
    HookUser* Tracer() const { return tracer_; }
    /// The call, return and line events (LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE) the tracer takes
    /// on `thread`; on LuaJIT on every thread.
    void SetTraceMask(lua_State* thread, int mask);
    /// The tracer's events on `thread` now.
    static int TraceMask(lua_State* thread);

    /// Asks for LuaJIT's compiler to be off (on: true) or no longer (false), for `who`. PUC Lua has
    /// none to switch.
    void RequireInterpreter(const void* who, bool on);

    lua_State* main() const { return main_; }

  private:
    struct Counter {
        HookUser* user;
        int interval;
        int left;
    };
    static void Dispatch(lua_State* L, lua_Debug* ar);
    void Handle(lua_State* L, lua_Debug* ar);
    /// Sets the hook of `thread` for the current users with these trace events.
    void Apply(lua_State* thread, int trace_mask) const;
    void Recount();

    lua_State* main_;
    std::vector<Counter> counters_;
    HookUser* tracer_ = nullptr;
    int tracer_interval_ = 0;
    int tracer_left_ = 0;
    int count_ = 0;  // the hook's count interval; 0: no count events
    std::vector<const void*> interpreter_;
};

}  // namespace hollin::binding::detail
