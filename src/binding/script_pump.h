#pragma once
// The per-frame pump: raises the base scripts' per-frame events and resumes waiting coroutines.
//
//   Update(frame)       UpdateBeat(deltaTime, unscaledDeltaTime), then the coroutines whose waits
//                       are over (frames, game seconds from frame.time, finished web requests);
//   LateUpdate(frame)   LateUpdateBeat();
//   FixedUpdate(frame)  FixedUpdateBeat(fixedDeltaTime).
// Errors in handlers and coroutines go to the state's error sink; the pump never throws from these
// calls. Once the state is disposed, or after Stop(), the calls do nothing.
//
// Independent of the engine: tests drive it frame by frame with chosen times. Main thread only.
// This header does not include Lua.

#include <cstdint>

#include "binding/function_ref.h"
#include "binding/state_core.h"

namespace hollin::binding {

class ScriptState;

/// The times of one frame (or one fixed step), as the frame loop gives them.
struct FrameInfo {
    double time = 0;  // scaled game time at this frame, seconds
    float delta_time = 0;
    float unscaled_delta_time = 0;
    float fixed_delta_time = 0.02f;
    std::int64_t frame_count = 0;
};

class ScriptPump {
  public:
    /// Takes the pump entry points of a started state (it calls Start() if needed). Throws
    /// ScriptError when the base scripts cannot start.
    explicit ScriptPump(ScriptState& state);

    void Update(const FrameInfo& frame);
    void LateUpdate(const FrameInfo& frame);
    void FixedUpdate(const FrameInfo& frame);

    /// Releases the entry points; later calls do nothing.
    void Stop();
    /// True until Stop() or the disposal of the state.
    bool Running() const { return static_cast<bool>(update_); }
    /// Coroutines currently waiting (tests and diagnostics); 0 when not running.
    int WaitingCount() const;

  private:
    void Report(const ScriptError& error) const;

    std::shared_ptr<StateCore> core_;
    FunctionRef update_, late_, fixed_, parked_;
};

}  // namespace hollin::binding
