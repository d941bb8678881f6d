#include "binding/script_watchdog.h"

#include <cstdio>
#include <exception>
#include <string>

#include "binding/registry_keys.h"
#include "binding/vm_hooks.h"
#include "engine/app/watchdog.h"

namespace hollin::binding::detail {

namespace {

/// Trips the watchdog with the running script's traceback and leaves the error message on the
/// stack. The C++ work happens here, so that the hook raises from a frame without destructors.
void TripAndPushMessage(lua_State* L) {
    // No C++ object with a destructor is alive while Lua calls that can raise run.
    char message[128];
    std::snprintf(message, sizeof message,
                  "watchdog: the frame has run for longer than %g s; the script code was stopped",
                  engine::Watchdog::Limit().value_or(0));
    luaL_where(L, 0);  // in a hook, level 0 is the function that was running
    lua_pushstring(L, message);
    lua_concat(L, 2);
    // The traceback is taken here, where the script was stopped, in case the script swallows the
    // error before any host handler sees it.
    PushRegistry(L, &kTracebackKey);
    if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, -2);
        lua_pushinteger(L, 1);
        lua_call(L, 2, 1);
    } else {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
    }
    size_t len = 0;
    const char* report = lua_tolstring(L, -1, &len);
    try {
        engine::Watchdog::Trip(std::string(report ? report : "", report ? len : 0));
    } catch (const std::exception&) {
        // Out of memory for the report: the run still ends, through the error raised below.
    }
    lua_pop(L, 1);
}

class WatchdogUser final : public HookUser {
  public:
    bool OnHook(VmHooks&, lua_State* L, lua_Debug*) override {
        if (!engine::Watchdog::Overdue()) return false;
        if (engine::Watchdog::FrameStopped()) {
            // Stopped once already in this frame: the script caught the error and kept going.
            if (engine::Watchdog::StopIgnored()) engine::Watchdog::Abandon();
            return false;
        }
        TripAndPushMessage(L);
        return true;
    }
};

WatchdogUser g_watchdog;  // holds nothing: one serves every state

}  // namespace

void WatchStateIfEnabled(VmHooks& hooks) {
    if (!engine::Watchdog::Enabled()) return;
    hooks.RequireInterpreter(&g_watchdog, true);
    hooks.AddCounter(&g_watchdog, kWatchdogInstructions);
}

}  // namespace hollin::binding::detail
