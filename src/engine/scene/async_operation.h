#pragma once
// A long-running engine operation that code polls or awaits (scene loads, for now).

#include <functional>
#include <vector>

#include "engine/base/object.h"

namespace hollin::engine {

class AsyncOperation : public Object {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// While false, a scene load stops at progress 0.9 and does not switch.
    bool allowSceneActivation() const { return allow_activation_; }
    void SetAllowSceneActivation(bool allow) { allow_activation_ = allow; }
    /// Called once, on the main thread, when the operation completes (at once if it already has).
    /// A callback that throws when the operation completes is logged; the others still run.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // The engine's side.
    void SetProgress(float p) { progress_ = p; }
    void Complete();

  private:
    float progress_ = 0;
    bool done_ = false;
    bool allow_activation_ = true;
    std::vector<std::function<void(AsyncOperation&)>> on_completed_;
};

}  // namespace hollin::engine
