#pragma once
// The pause clock: the steady wall clock with the time taken out during which the game was held, as a
// debugger holds it at a breakpoint.
//
// While a Hold lives no frame runs and no game time passes. The deadlines that watch a frame (the
// watchdog) and the bounds on I/O that holds unthrottled frames (pending_io.h) are measured on this
// clock, so a pause at a breakpoint counts against none of them. Now() is steady_clock::now() minus
// every hold so far, the one in progress included: during a hold it stands still.
//
// Holds begin and end on the main thread; Now() may be read from any thread. A reset of the run
// (ProcessState) forgets every hold.

#include <chrono>

namespace hollin::engine {

class PauseClock {
  public:
    using Clock = std::chrono::steady_clock;

    /// The current time of the pause clock.
    static Clock::time_point Now();
    /// The steady-clock time at which the pause clock will read `t`, if no hold begins before then
    /// (for waits that sleep on the steady clock).
    static Clock::time_point ToSteady(Clock::time_point t);
    /// The time held so far, the hold in progress included.
    static Clock::duration Held();
    static bool Holding();

    /// Holds the game for as long as it lives. Holds inside a hold add nothing. Main thread only.
    class Hold {
      public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        bool outermost_ = false;
    };
};

}  // namespace hollin::engine
