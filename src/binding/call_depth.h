#pragma once
// How deep script calls may nest through the host: Lua → host → Lua → host → ...
//
// Every entry into a script from the host (a function handle's call, a script function turned host
// callback, a file or chunk run, and the binding's own print and dofile calling back into scripts)
// is one level. The entry that would go past the limit does not run:
// it fails with a ScriptError, which reaches the script below it as an ordinary script error. So a
// script that recurses through a host callback ends with an error, not with a native stack
// overflow. The count is per thread (script states are used on the main thread only) and spans
// every state, since they share one native stack. The limit is one for the process; a reset of the
// process state brings back the build's.

namespace hollin::binding {

/// The build's limit: the build setting HOLLIN_SCRIPT_CALL_DEPTH (180 unless configured).
inline constexpr int kDefaultCallDepthLimit = HOLLIN_SCRIPT_CALL_DEPTH;
/// The largest limit SetCallDepthLimit takes: deeper nesting risks the native stack itself (a level
/// through print takes about 9 KiB of an 8 MiB stack in a sanitizer build). PUC Lua stops nesting
/// at about 200 C calls by itself, so limits above that matter on LuaJIT only.
inline constexpr int kMaxCallDepthLimit = 500;

int CallDepthLimit();
/// Changes the limit (tests; a host with other needs). Throws std::invalid_argument outside
/// 1..kMaxCallDepthLimit.
void SetCallDepthLimit(int limit);
/// The number of script entries from the host that are running now.
int CallDepth();

}  // namespace hollin::binding
