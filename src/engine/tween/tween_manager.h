#pragma once
// The driver of the tweens: it holds every live top-level tween and moves the playing ones once per
// frame, at the start of the frame, by the frame's delta (scaled, or unscaled for independent tweens)
// x the global time scale x the tween's own. Tweens made during a frame first move on the next.
//
// A killed tween leaves the driver after the pass that saw it killed (so a kill inside a callback is
// safe); one whose target the engine destroyed is killed silently at its next step; a step that throws
// is logged and its tween killed. The frame hook is added with the first tween and removed by the
// process reset, which kills every tween without callbacks. Main thread only.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/object.h"

namespace hollin::engine {
class SceneObject;
}

namespace hollin::engine::tween {

class Tween;

class Tweens {
  public:
    /// Hands a new tween to the driver (the factories do this).
    static void Add(const Ref<Tween>& tween);
    /// Moves every playing tween: the frame hook calls this with the frame's deltas.
    static void Update(float scaled_delta, float unscaled_delta);

    /// The global time scale (1 at start; negative counts as 0).
    static float timeScale();
    static void SetTimeScale(float scale);

    /// Live top-level tweens, and those of them playing.
    static std::size_t ActiveCount();
    static std::size_t PlayingCount();

    /// Runs `op` on every live top-level tween for which `match` is true; returns how many `op` changed.
    static int ForEach(const std::function<bool(const Tween&)>& match, const std::function<bool(Tween&)>& op);
    /// Tweens whose target is `object` itself or, for a scene object, any of its components.
    static bool Targets(const Tween& tween, const Object& object);
    /// Tweens whose target is `object`, a component of it, or (for a component) its scene object or
    /// any component beside it: the tweens of one scene object.
    static bool TargetsObjectOf(const Tween& tween, const Object& object);

    /// Kills every tween (with `complete`, completing each first). Returns how many.
    static int KillAll(bool complete = false);

    /// A tween was killed or nested: drop it after the running pass.
    static void MarkDirty();
    /// Kills every tween without callbacks and removes the frame hook (tests; a fresh player).
    static void Reset();
};

}  // namespace hollin::engine::tween
