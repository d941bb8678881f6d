#pragma once
// The script face of the tween package, registered into the module "Tween" that the registration pass
// has open:
//   Tweens       the driver: To, Move, LocalMove, Rotate, LocalRotate, Scale, AnchorPos, Fade, Color,
//                Sequence, Kill, Complete, Pause, Play, Restart, Rewind (by target or id), KillAll,
//                PlayingCount, ActiveCount and the global timeScale;
//   Tween        settings (chainable), callbacks (script functions, or Util.GenTweenCallback's), the
//                controls and the state of every tween;
//   Tweener      From, and one class per value type (FloatTweener, Vector2Tweener, Vector3Tweener,
//                ColorTweener, RotationTweener);
//   Sequence     Append, Prepend, Join, Insert, the intervals and the callbacks;
//   TweenParams  a set of settings for Tween:SetAs;
//   Ease, LoopType, RotateMode  the enumerations.
// Every component class, in any module, also gets the twelve component-level controls TweenTogglePause,
// TweenSmoothRewind, TweenRewind, TweenRestart, TweenPlayForward, TweenPlayBackwards, TweenPlay,
// TweenPause, TweenGoto, TweenFlip, TweenKill and TweenComplete, each returning how many tweens of the
// component's scene object it changed. Main thread only; this header does not include Lua.

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::script {

void RegisterTweenBindings(binding::ClassRegistry& registry);

}  // namespace hollin::script
