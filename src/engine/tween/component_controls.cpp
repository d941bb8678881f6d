/*
 * Applies one tween control to the tweens of a component's object. Each function wraps the
 * matching Tween method in a lambda and hands it to OnObjectOf, which filters by target; the bool
 * that method returns decides whether the tween counts as changed.
 */
#include "engine/tween/component_controls.h"

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace hollin::engine::tween {

namespace {

template <class Op>
int OnObjectOf(const Component& c, Op op) {
    return Tweens::ForEach([&c](const Tween& t) { return Tweens::TargetsObjectOf(t, c); }, op);
}

}  // namespace

// Each tween toggles from its own state, so a playing and a paused one swap instead of ending up
// alike.
int TogglePauseTweens(const Component& c) {
    return OnObjectOf(c, [](Tween& t) { return t.TogglePause(); });
}
int SmoothRewindTweens(const Component& c) {
    return OnObjectOf(c, [](Tween& t) { return t.SmoothRewind(); });
}
int RewindTweens(const Component& c, bool includeDelay) {
    return OnObjectOf(c, [includeDelay](Tween& t) { return t.Rewind(includeDelay); });
}
int RestartTweens(const Component& c, bool includeDelay) {
    return OnObjectOf(c, [includeDelay](Tween& t) { return t.Restart(includeDelay); });
}
int PlayForwardTweens(const Component& c) {
    return OnObjectOf(c, [](Tween& t) { return t.PlayForward(); });
}
int PlayBackwardsTweens(const Component& c) {
    return OnObjectOf(c, [](Tween& t) { return t.PlayBackwards(); });
}
int PlayTweens(const Component& c) {
    return OnObjectOf(c, [](Tween& t) { return t.Play(); });
}
int PauseTweens(const Component& c) {
    return OnObjectOf(c, [](Tween& t) { return t.Pause(); });
}
// `to` is clamped per tween: with 2, a tween of 1 second in all stops at 1 and one of 3 seconds at
// 2.
int GotoTweens(const Component& c, float to, bool andPlay) {
    return OnObjectOf(c, [to, andPlay](Tween& t) { return t.Goto(to, andPlay); });
}
int FlipTweens(const Component& c) {
    return OnObjectOf(c, [](Tween& t) { return t.Flip(); });
}
// With `complete`, endless tweens are still killed, but without completing, as they have no end.
int KillTweens(const Component& c, bool complete) {
    return OnObjectOf(c, [complete](Tween& t) { return t.Kill(complete); });
}
int CompleteTweens(const Component& c, bool withCallbacks) {
    return OnObjectOf(c, [withCallbacks](Tween& t) { return t.Complete(withCallbacks); });
}

}  // namespace hollin::engine::tween
