#pragma once
// The twelve controls that act on the tweens of one component's scene object: every live top-level
// tween whose target is that object or any component on it. Each returns how many tweens it changed.
// Main thread only.

namespace hollin::engine {
class Component;
}

namespace hollin::engine::tween {

int TogglePauseTweens(const Component& c);
int SmoothRewindTweens(const Component& c);
int RewindTweens(const Component& c, bool includeDelay = true);
int RestartTweens(const Component& c, bool includeDelay = true);
int PlayForwardTweens(const Component& c);
int PlayBackwardsTweens(const Component& c);
int PlayTweens(const Component& c);
int PauseTweens(const Component& c);
int GotoTweens(const Component& c, float to, bool andPlay = false);
int FlipTweens(const Component& c);
int KillTweens(const Component& c, bool complete = false);
int CompleteTweens(const Component& c, bool withCallbacks = false);

}  // namespace hollin::engine::tween
