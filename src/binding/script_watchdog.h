#pragma once
// Internal: the script side of the frame watchdog (engine/app/watchdog.h). Not for host code.
//
// While the engine's watchdog has a limit, every script state counts on its hook (vm_hooks.h) from its
// creation.
// Every kWatchdogInstructions VM instructions the hook asks whether the running frame is past its
// deadline. The first time it is, the hook records the script's traceback with Watchdog::Trip and
// raises the script error "watchdog: ..." at the running code, which unwinds to the host like any
// script error. Should the script swallow that error and go on, the hook does nothing until a
// whole further limit has passed and then ends the process (Watchdog::Abandon).
//
// LuaJIT calls hooks in interpreted code only, so a state made while the watchdog is on runs with
// its JIT compiler switched off; a loop compiled to machine code would never see the hook.

#include "binding/lua_api.h"

namespace hollin::binding::detail {

inline constexpr int kWatchdogInstructions = 10000;

class VmHooks;

/// Counts on the state's hook (and on LuaJIT switches the compiler off) when the watchdog has a limit.
void WatchStateIfEnabled(VmHooks& hooks);

}  // namespace hollin::binding::detail
