#pragma once
// A small stand-in for the tween package: a tween runs for a number of seconds of game time and then
// completes, calling its completion callback once. The frame loop advances every running tween at the
// start of each frame by the frame's scaled delta time.
//
// Main thread only. A tween belongs to the running set from Delay until it completes or is killed;
// callers may keep a Ref to inspect it afterwards.

#include <cstddef>
#include <functional>

#include "engine/object.h"

namespace hollin::platform {

/// What a tween calls when it completes.
using TweenCallback = std::function<void()>;

class Tween : public engine::Object {
  public:
    /// A tween that completes after `seconds` of game time (at the next advance for 0 or less).
    static engine::Ref<Tween> Delay(float seconds);

    /// Sets the completion callback, replacing an earlier one.
    Tween& OnComplete(TweenCallback callback);

    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    bool IsPlaying() const { return playing_; }
    bool IsComplete() const { return complete_; }

    /// Jumps to the end: completes now and calls the callback (nothing when already over).
    void Complete();
    /// Stops without completing; with `complete`, completes first.
    void Kill(bool complete = false);

    /// Advances every running tween by `delta` seconds; the frame loop calls it once per frame.
    static void AdvanceAll(float delta);
    static std::size_t PlayingCount();
    /// Kills every tween without completing it (tests; a fresh player).
    static void KillAll();

    // Use Delay(); public only for MakeRef.
    explicit Tween(float seconds) : duration_(seconds) {}

  private:
    void Advance(float delta);

    float duration_;
    float elapsed_ = 0;
    bool playing_ = true;
    bool complete_ = false;
    TweenCallback on_complete_;
};

}  // namespace hollin::platform
