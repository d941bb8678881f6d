#pragma once
// Calling the callbacks that loads and extraction hand their results to.
//
// These calls happen inside multi-frame tasks, where no script caller can receive an error: a
// failing script callback goes to the script error report (the engine log, and the player's
// handler), a failing host callback to the engine log. Either way the task goes on, so the requests
// after a failing callback are still answered and no pending load is left behind. Main thread only.

#include <exception>
#include <string_view>
#include <utility>

#include "binding/function_ref.h"
#include "binding/script_error.h"
#include "engine/base/log.h"
#include "script/util/script_errors.h"

namespace hollin::assets {

/// Calls `func` with `args` if it is set; a script error is reported, not thrown.
template <class... A>
void InvokeScriptCallback(const binding::FunctionRef& func, const A&... args) {
    if (!func) return;
    try {
        func.Invoke(args...);
    } catch (const binding::ScriptError& e) {
        script::ScriptErrors::Report(e);
    }
}

/// Calls a host callback; an exception it throws is logged with `what` naming the load.
template <class F>
void InvokeHostCallback(std::string_view what, F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const binding::ScriptError& e) {
        // A host callback made from a script function.
        script::ScriptErrors::Report(e);
    } catch (const std::exception& e) {
        engine::Log::Error("a callback of " + std::string(what) + " failed: " + e.what());
    }
}

}  // namespace hollin::assets
