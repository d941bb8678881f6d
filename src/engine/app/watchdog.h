#pragma once
// The frame watchdog: with a limit set, every frame runs against a wall-clock deadline.
//
// The frame loop arms the deadline when a frame starts and clears it when the frame ends; code
// outside frames (boot, shut-down) runs without one. The engine only keeps the time: code that may
// run without returning (script code in an endless loop) asks Overdue() now and then, stops itself,
// and calls Trip() with a report of where it was. A trip ends the run after the current frame with
// a non-zero exit code. If the stopped code swallows the stop and is still running a whole limit
// after the trip, Abandon() ends the process. An endless loop in C++ is not watched.
//
// Time is read on the pause clock (base/pause_clock.h): a frame held by a debugger is not overdue for
// the time it was held.
//
// Off by default. Main thread only; tests reset it.

#include <chrono>
#include <optional>
#include <string>

namespace hollin::engine {

class Watchdog {
  public:
    /// The exit code of a run that the watchdog ended.
    static constexpr int kExitCode = 1;

    /// Sets the longest wall-clock time a frame may take; nullopt (the default) switches it off.
    /// Throws std::invalid_argument for a limit that is not a positive number of seconds.
    static void SetLimit(std::optional<double> seconds);
    static std::optional<double> Limit();
    static bool Enabled() { return Limit().has_value(); }

    /// Arms the deadline of the frame that starts now; a frame inside a frame keeps the outer one.
    class FrameScope {
      public:
        FrameScope();
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;

      private:
        bool armed_ = false;
    };

    /// Whether a frame is running past its deadline.
    static bool Overdue();
    /// Records that the code of the overdue frame was stopped, with a report of where it was (the
    /// script's traceback), and asks the application to quit after this frame with kExitCode.
    /// Later trips keep the first report.
    static void Trip(std::string report);
    /// Whether Trip() was called during the running frame.
    static bool FrameStopped();
    /// Whether the code stopped by a trip in this frame is still running a whole limit later.
    static bool StopIgnored();
    /// Writes the report to standard error and ends the process with kExitCode at once, without
    /// unwinding: for stopped code that will not stop.
    [[noreturn]] static void Abandon();

    /// The report of the first trip of this run, if there was one.
    static const std::optional<std::string>& TripReport();

    /// No limit, no deadline, no trip (tests; a fresh player).
    static void Reset();
};

}  // namespace hollin::engine
