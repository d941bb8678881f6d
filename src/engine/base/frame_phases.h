#pragma once
// Frame phases: where each frame's time goes, for the profiler.
//
// The frame loop brackets every frame with BeginFrame and EndFrame. The code that does a phase's work
// marks it with a Scope: scripts (the binding layer, around each entry into scripts from the host), UI
// layout, drawing, and the waits for I/O that hold unthrottled frames. Phases are exclusive: a scope
// inside another (a script that a layout pass calls, a layout that a script asks for) takes the time
// from the outer one while it runs, so a frame's phases add up to at most its time, and the rest is
// "other". A phase's time between two frames (the unthrottled loop's wait for I/O before a frame) counts
// for the frame that follows it, and so does its time in that frame's total. Times are read on the pause
// clock, so a debugger's hold counts for nothing.
//
// Off until a recorder is set (a reset of the run stops it); while off a Scope costs one test of a flag.
// Main thread only.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/process_local.h"

namespace hollin::engine {

enum class FramePhase : std::uint8_t { Scripts, UiLayout, Drawing, IoWait };
inline constexpr std::size_t kFramePhaseCount = 4;

struct FrameRecord {
    using Duration = std::chrono::steady_clock::duration;
    std::int64_t frame = 0;  // Time::frameCount() of the frame
    Duration total{};        // from the frame's start to its end, plus its phases' time before its start
    std::array<Duration, kFramePhaseCount> phases{};

    Duration Phase(FramePhase p) const { return phases[static_cast<std::size_t>(p)]; }
    /// The time in no phase.
    Duration Other() const;
};

class FramePhases {
  public:
    /// Receives each frame's record at its end.
    using Recorder = std::function<void(const FrameRecord& frame)>;

    /// Starts recording (an empty recorder stops it). Phases and totals count from here.
    static void SetRecorder(Recorder recorder);
    static bool Recording() { return *recording_; }

    /// Marks a phase for as long as it lives.
    class Scope {
      public:
        explicit Scope(FramePhase phase) {
            if (*recording_) Enter(phase);
        }
        ~Scope() {
            if (entered_) Leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        void Enter(FramePhase phase);
        void Leave();
        bool entered_ = false;
    };

    /// Brackets a frame; the frame loop calls them. `frame` is the frame's Time::frameCount().
    static void BeginFrame();
    static void EndFrame(std::int64_t frame);

    /// The time spent in `phase` since recording started, the scope in progress included.
    static FrameRecord::Duration Total(FramePhase phase);
    /// What Total(phase) was when the innermost open scope of `phase` was entered; none open: nullopt.
    static std::optional<FrameRecord::Duration> EnteredAt(FramePhase phase);

    /// The phase's name in reports: "scripts", "UI layout", "drawing", "I/O waits".
    static const char* Name(FramePhase phase);

  private:
    // At class scope, so that Recording() stays inline; nothing reads it during static initialisation.
    static ProcessLocal<bool> recording_;
};

}  // namespace hollin::engine
