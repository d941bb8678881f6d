#pragma once
// Script functions as host callbacks that nobody can receive an error from: the engine calls them
// (tweens, skeleton animation events, per-frame update callbacks), so a script error inside goes to
// the script error report (the engine log, and the player's handler) instead of being thrown. An empty
// handle, or one whose state is gone, calls nothing. Main thread only.

#include <functional>

#include "binding/function_ref.h"
#include "binding/script_error.h"
#include "script/script_errors.h"

namespace hollin::script {

/// A callback that calls `func` with its arguments and reports a script error; empty for an empty handle.
template <class... A>
std::function<void(A...)> ReportingCallback(binding::FunctionRef func) {
    if (!func) return {};
    return [func = std::move(func)](A... args) {
        if (!func) return;
        try {
            func.Invoke(args...);
        } catch (const binding::ScriptError& e) {
            ScriptErrors::Report(e);
        }
    };
}

}  // namespace hollin::script
