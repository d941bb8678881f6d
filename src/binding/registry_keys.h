#pragma once
// Internal: the keys under which the binding layer keeps its own values in the Lua registry, and
// the shared protected-call machinery. Not for host code.

#include <optional>
#include <string>
#include <string_view>

#include "binding/call_depth.h"
#include "binding/lua_api.h"
#include "engine/base/frame_phases.h"
#include "engine/base/limit_setting.h"

namespace hollin::binding::detail {

// Each key is the address of one of these bytes, pushed as a light userdata.
inline char kCoreKey;              // light userdata: the state's std::shared_ptr<StateCore>
inline char kClassRegistryKey;     // light userdata: the state's ClassRegistry
inline char kObjectCacheKey;       // table (weak values): object address -> its userdata
inline char kTracebackKey;         // function: debug.traceback as the state started
inline char kBuiltinsKey;          // table: xpcall and coroutine.resume as the state started
inline char kByteArrayMetaKey;     // table: the ByteArray metatable
inline char kMethodMetaKey;        // table: metatable of the userdata that hold wrapper data
inline char kClassInfoKey;         // key inside host-object metatables: light userdata ClassInfo*
inline char kSharedObjectMetaKey;  // table: the __eq, __gc and __tostring shared by host objects
inline char kAccessorFactoryKey;   // table: the factories of the class tables' __index/__newindex
inline char kVector2MetaKey;       // tables: the value types' metatables from the base scripts
inline char kVector3MetaKey;
inline char kColorMetaKey;
inline char kQuaternionMetaKey;
inline char kVmHooksKey;  // light userdata: the state's VmHooks

/// Pushes registry[key].
inline void PushRegistry(lua_State* L, const void* key) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
}
/// Pops the top value into registry[key].
inline void SetRegistry(lua_State* L, const void* key) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

/// Pushes t[name] for the table at `index`, without metamethods (so it never raises).
inline void RawGetField(lua_State* L, int index, const char* name) {
    const int t = index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
    lua_pushstring(L, name);
    lua_rawget(L, t);
}
/// Pushes package.loaded (the registry's _LOADED table, which require uses).
inline void PushLoaded(lua_State* L) {
    RawGetField(L, LUA_REGISTRYINDEX, "_LOADED");
}

/// A relative stack index made absolute (pseudo-indices pass through).
inline int AbsIndex(lua_State* L, int index) {
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

/// Restores the stack top when the scope ends, however it ends. lua_settop never raises.
class StackRestore {
  public:
    explicit StackRestore(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    ~StackRestore() { lua_settop(L_, top_); }
    StackRestore(const StackRestore&) = delete;
    StackRestore& operator=(const StackRestore&) = delete;
    int top() const { return top_; }

  private:
    lua_State* L_;
    int top_;
};

/// Message handler: turns the error value into "message\nstack traceback:...".
int TracebackHandler(lua_State* L);
/// Pushes the message handler of errors that go to the error sink, which no caller receives: as
/// TracebackHandler, and the debugger sees them as uncaught.
void PushReportingHandler(lua_State* L);

/// The call depth of this thread (binding/call_depth.h): the script entries from the host running
/// now. Read on every entry, so it is a plain thread-local count; it is back to 0 whenever no call
/// runs, so it is no per-run state.
struct CallDepthCounter {
    int depth = 0;
};
inline thread_local CallDepthCounter t_call_depth;
/// The limit, per run (a reset brings back the build's).
inline engine::LimitSetting<int> call_depth_limit{kDefaultCallDepthLimit,
                                                  engine::ProcessState::Stage::Binding};

/// One level of script calls from the host, for as long as the call runs. The outermost one is the
/// frame's scripts phase while phases are recorded (engine/base/frame_phases.h).
class CallDepthLevel {
  public:
    CallDepthLevel() {
        if (t_call_depth.depth++ == 0 && engine::FramePhases::Recording())
            phase_.emplace(engine::FramePhase::Scripts);
    }
    ~CallDepthLevel() { --t_call_depth.depth; }
    CallDepthLevel(const CallDepthLevel&) = delete;
    CallDepthLevel& operator=(const CallDepthLevel&) = delete;

  private:
    std::optional<engine::FramePhases::Scope> phase_;
};
/// Whether one more entry would go past the limit.
inline bool CallTooDeep() {
    return t_call_depth.depth >= call_depth_limit.Get();
}
/// The ScriptError of an entry refused for its depth.
[[noreturn]] void ThrowTooDeep();
/// The ScriptError of a failed protected call: its message (with the traceback the handler added)
/// from the top of L, once the stack is set back to `top`.
[[noreturn]] void ThrowCallError(lua_State* L, int status, int top);

/// Calls the function below the `nargs` arguments on top of L in protected mode, leaving
/// `nresults` results (LUA_MULTRET for all). On a Lua error pops the function and arguments and
/// throws ScriptError with the message and traceback. Each call is one level of the call depth
/// (binding/call_depth.h); past the limit it pops them and throws ScriptError without calling.
void ProtectedCall(lua_State* L, int nargs, int nresults);

/// lua_call for the binding's own C functions that call back into scripts (print's tostring,
/// dofile's chunk): one level of the call depth, refused with a Lua error past the limit; an error
/// of the call passes through unchanged. Raises, so only where no C++ destructors are live.
void CallFromC(lua_State* L, int nargs, int nresults);

/// Pushes the script-callable safecall(f, ...): runs f(...) protected, returning true, or false and
/// the message with its traceback. Results of f are dropped.
void PushSafeCall(lua_State* L);

/// Pushes the stack's values joined as print joins them (tostring of each, tabs between). `caller` names
/// the function in the error raised when tostring gives no string. Raises, as CallFromC.
void PushJoinedAsPrint(lua_State* L, const char* caller);

/// The error that a wrapper caught and will raise once its C++ frame is gone. One per thread:
/// set it, leave the frame, then call RaisePending from a frame without destructors.
void SetPendingError(std::string_view message);
/// Raises the pending error as a Lua error, prefixed with the position of the Lua code `level`
/// frames up (1: the caller of the running C function). Never returns.
int RaisePending(lua_State* L, int level);

}  // namespace hollin::binding::detail
