#pragma once
// The frame loop. One main thread; a frame runs, in this order:
//   frame hooks (scene/frame_hooks.h: completed web requests, injected input) → Start of new components →
//   fixed steps → Update → tasks waiting on frames, seconds or predicates → LateUpdate → end-of-frame tasks →
//   pending destroys → pending scene switch.
// Every callback of a phase runs under its own catch (engine/scene/isolated_call.h): a failure is logged
// with the name of what it belongs to, and the frame goes on. With a watchdog limit set, each frame
// runs against a wall-clock deadline (engine/app/watchdog.h).
// The loop runs at a target rate, or unthrottled with a fixed simulated delta so runs are
// deterministic and fast.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace hollin::engine {

struct LoopOptions {
    /// Target frames per second; 0 runs unthrottled with `simulated_delta` per frame, each frame
    /// starting once the I/O sent before it has arrived (bounded by PendingIo's hold limit).
    double fps = 60;
    float simulated_delta = 1.0f / 60.0f;
    /// Real frame times without waiting between frames: something else paces the loop (a window whose
    /// presenting waits for the display's vertical sync). Takes precedence over `fps`.
    bool paced_externally = false;
    /// Runs after each frame, outside the frame's phases (a window draws and presents the frame here).
    std::function<void()> after_frame;
    std::optional<int64_t> max_frames;
    /// Limit in unscaled game seconds.
    std::optional<double> max_seconds;
};

class FrameLoop {
  public:
    /// Runs one frame with this unscaled delta.
    static void RunFrame(float unscaled_delta);
    /// Waits, as the unthrottled loop does, until no I/O sent earlier is still holding frames
    /// (pending_io.h), then runs one frame. Tests step frames with this to be deterministic.
    static void RunSettledFrame(float unscaled_delta);
    /// Runs until Application::Quit, or a limit is reached. Returns the exit code (0 at a limit).
    static int Run(const LoopOptions& options);
};

}  // namespace hollin::engine
