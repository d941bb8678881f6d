/*
 * Ties an engine component's frame hooks to an optional pump: Launch creates it, each hook hands
 * it a fresh snapshot of the engine's times, and with no pump the hooks do nothing.
 */
#include "binding/script_pump_component.h"

#include "engine/base/time.h"

namespace hollin::binding {

void ScriptPumpComponent::Launch(ScriptState& state) {
    // emplace destroys the earlier pump before it builds the new one, so when the constructor
    // throws, the component is left without a pump.
    pump_.emplace(state);
}

void ScriptPumpComponent::Stop() {
    if (pump_) pump_->Stop();
    pump_.reset();
}

FrameInfo ScriptPumpComponent::CurrentFrame() {
    FrameInfo f;
    f.time = engine::Time::time();
    f.delta_time = engine::Time::deltaTime();
    f.unscaled_delta_time = engine::Time::unscaledDeltaTime();
    f.fixed_delta_time = engine::Time::fixedDeltaTime();
    f.frame_count = engine::Time::frameCount();
    return f;
}

// The hooks do not call the base versions: those tell the loop to stop calling them.
void ScriptPumpComponent::Update() {
    if (pump_) pump_->Update(CurrentFrame());
}

void ScriptPumpComponent::LateUpdate() {
    if (pump_) pump_->LateUpdate(CurrentFrame());
}

void ScriptPumpComponent::FixedUpdate() {
    if (pump_) pump_->FixedUpdate(CurrentFrame());
}

void ScriptPumpComponent::OnDestroy() {
    Stop();
}

}  // namespace hollin::binding
