#pragma once
// Frame time as the frame loop sets it. Main thread only; read anywhere, written by the loop.

#include <cstdint>

#include "engine/base/process_local.h"

namespace hollin::engine {

namespace detail {
struct TimeState {
    double time = 0, unscaled_time = 0;
    float delta = 0, unscaled_delta = 0;
    float fixed_delta = 0.02f;
    float time_scale = 1;
    int64_t frame_count = 0;
    double fixed_accumulator = 0;
};
}  // namespace detail

class Time {
  public:
    /// Scaled seconds since the loop started (the game clock tasks wait on).
    static double time() { return s_->time; }
    static double unscaledTime() { return s_->unscaled_time; }
    /// Scaled seconds of the current frame (the fixed step inside fixed updates).
    static float deltaTime() { return s_->delta; }
    static float unscaledDeltaTime() { return s_->unscaled_delta; }
    static float fixedDeltaTime() { return s_->fixed_delta; }
    static void SetFixedDeltaTime(float seconds) {
        s_->fixed_delta = seconds > 0 ? seconds : s_->fixed_delta;
    }
    static float timeScale() { return s_->time_scale; }
    static void SetTimeScale(float scale) { s_->time_scale = scale < 0 ? 0 : scale; }
    /// Frames begun since start; the first frame is 1.
    static int64_t frameCount() { return s_->frame_count; }
    /// Wall-clock seconds since the process started.
    static double realtimeSinceStartup();

    /// Back to the start state (tests, and a fresh loop).
    static void Reset() { *s_ = State{}; }

  private:
    friend class FrameLoop;
    using State = detail::TimeState;
    // At class scope, so the accessors stay inline; nothing reads the clock during static initialisation.
    static ProcessLocal<State> s_;
};

}  // namespace hollin::engine
