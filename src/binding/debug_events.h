#pragma once
// Internal: where the binding layer tells the debugger of script errors. Not for host code.
//
// Each returns at once when no debugger is attached, or when its error stops are off for the kind of
// error. Otherwise it stops, serving the client (script_debugger.h), before it returns. The stack is
// left as it was.

#include "binding/lua_api.h"

namespace hollin::binding::detail {

/// From a message handler, with the error value at index 1, where it was raised (the stack from
/// level 1 up). `caught`: a script may still receive it (a script's own pcall or xpcall, or a host
/// call nested inside a script).
void ScriptErrorRaised(lua_State* L, bool caught);

/// The coroutine `co` ended with the error at index `message` of L; its stack is still there.
/// `caught`: a script's coroutine.resume receives it.
void CoroutineFailed(lua_State* L, lua_State* co, int message, bool caught);

/// Replaces pcall, xpcall and coroutine.resume in a state with versions that tell the debugger of
/// the errors they receive and otherwise behave as the originals.
void InstallErrorWatch(lua_State* L);

}  // namespace hollin::binding::detail
