#pragma once
// Script functions as host callbacks that nobody can receive an error from: the engine calls them
// (tweens, skeleton animation events, per-frame update callbacks), so a script error inside goes to
// the script error report (the engine log, and the player's handler) instead of being thrown. An empty
// handle, or one whose state is gone, calls nothing. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "binding/function_ref.h"
#include "binding/script_error.h"
#include "script/util/script_errors.h"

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

/// Registers `func` as a listener of an engine event: `add` takes a std::function<void(A...)> and returns
/// its id, `remove` takes the id back. Returns the id; an empty `func` raises "<what>: the listener is nil"
/// (`what` names the script operation, "Camera.AddPreRender"). The listener reports its script errors (as
/// ReportingCallback does); once the state that gave the function is gone it removes itself the next
/// time the event fires, so listeners of closed states do not pile up across reboots. The event must
/// allow a listener to be removed while it runs.
template <class... A, class Add, class Remove>
int AddSelfRemovingListener(std::string_view what, binding::FunctionRef func, Add add, Remove remove) {
    if (!func) throw binding::HostError(std::string(what) + ": the listener is nil");
    auto id = std::make_shared<int>(0);
    std::function<void(A...)> call = ReportingCallback<A...>(func);
    *id = add(
        std::function<void(A...)>([func = std::move(func), call = std::move(call), id, remove](A... args) {
            if (!func) {
                remove(*id);
                return;
            }
            call(args...);
        }));
    return *id;
}

}  // namespace hollin::script
