#pragma once
// The pump as an engine component: put it on the framework root object and Launch it with the
// script state; the frame loop then drives the pump from the component's update, late update and
// fixed update hooks with the engine's Time. Main thread only.

#include <optional>
#include <string>

#include "binding/script_pump.h"
#include "engine/scene/component.h"

namespace hollin::binding {

class ScriptPumpComponent : public engine::Component {
  public:
    std::string TypeName() const override { return "ScriptPumpComponent"; }

    /// Starts pumping `state` (replacing an earlier state). Throws ScriptError when the base
    /// scripts cannot start.
    void Launch(ScriptState& state);
    /// Stops pumping; the component stays attached.
    void Stop();
    bool Running() const { return pump_ && pump_->Running(); }
    ScriptPump* pump() { return pump_ ? &*pump_ : nullptr; }

    /// The engine's current frame times.
    static FrameInfo CurrentFrame();

  protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    std::optional<ScriptPump> pump_;
};

}  // namespace hollin::binding
