#pragma once
// Frame hooks: functions that run at the start of every frame until they are removed, after the
// socket steps and the finished requests and before any component's step. They let an area below
// the frame loop (audio playback, the UI toolkit, tweens, screen captures) or the host take a step
// every frame without depending on the loop itself. Main thread only.

#include <functional>
#include <string>

namespace hollin::engine {

class FrameHooks {
  public:
    /// Adds a hook; its id. `name` says what it serves in the log line of a failure ("frame hook
    /// 'tweens' failed: ..."); without one the id is used.
    static int Add(std::function<void()> hook, std::string name = {});
    /// Removes a hook. One removed by another hook in the same frame still runs that frame.
    static void Remove(int id);
    /// Runs every hook present when it starts, in the order they were added, each under its own catch.
    /// Hooks added by a hook run from the next frame.
    static void RunAll();
};

}  // namespace hollin::engine
