/*
 * Drives the base scripts' pump functions from the host's frame calls. The constructor starts the
 * state and takes four functions from the pump table; the three frame methods each invoke one and
 * hand a caught ScriptError to the state's core. Once Stop or disposal has emptied the function
 * handles, calls return early.
 */
#include "binding/script_pump.h"

#include "binding/script_error.h"
#include "binding/script_state.h"

namespace hollin::binding {

ScriptPump::ScriptPump(ScriptState& state) : core_(state.Core()) {
    state.Start();
    const Value pump = state.BaseApi().Get("pump");
    const TableRef* table = pump.Get<TableRef>();
    if (!table) throw ScriptError("the base scripts have no pump");
    // A missing entry fails here, at construction, so the frame methods need only test for emptied
    // handles.
    auto entry = [&](const char* name) {
        const Value v = table->Get(name);
        const FunctionRef* fn = v.Get<FunctionRef>();
        if (!fn) throw ScriptError(std::string("the base scripts' pump has no ") + name);
        return *fn;
    };
    update_ = entry("update");
    late_ = entry("late");
    fixed_ = entry("fixed");
    parked_ = entry("parked");
}

void ScriptPump::Update(const FrameInfo& frame) {
    if (!update_) return;
    try {
        update_.Invoke(frame.delta_time, frame.unscaled_delta_time, frame.time);
    } catch (const ScriptError& e) {
        Report(e);
    }
}

void ScriptPump::LateUpdate(const FrameInfo&) {
    if (!late_) return;
    try {
        late_.Invoke();
    } catch (const ScriptError& e) {
        Report(e);
    }
}

void ScriptPump::FixedUpdate(const FrameInfo& frame) {
    if (!fixed_) return;
    try {
        fixed_.Invoke(frame.fixed_delta_time);
    } catch (const ScriptError& e) {
        Report(e);
    }
}

void ScriptPump::Stop() {
    update_.Release();
    late_.Release();
    fixed_.Release();
    parked_.Release();
}

int ScriptPump::WaitingCount() const {
    if (!parked_) return 0;
    const auto results = parked_.Call();
    return results.empty() ? 0 : static_cast<int>(results[0].Number());
}

// The pump shares ownership of the core, so reporting does not need the ScriptState object.
void ScriptPump::Report(const ScriptError& error) const {
    if (core_) core_->ReportError(error);
}

}  // namespace hollin::binding
