/*
 * Keeps the total of ended holds and the start of the one in progress, and derives the pause clock
 * by subtracting both from the steady clock. The outermost Hold sets the start and, when it ends,
 * moves the elapsed time into the total. The mutex lets other threads read the clock while the
 * main thread begins or ends a hold.
 */
#include "engine/base/pause_clock.h"

#include <mutex>
#include <optional>

#include "engine/base/process_local.h"

namespace hollin::engine {

namespace {
struct PauseState {
    std::mutex mutex;
    PauseClock::Clock::duration held{};                  // the holds that have ended; guarded by mutex
    std::optional<PauseClock::Clock::time_point> since;  // when the hold in progress began; guarded
    int depth = 0;                                       // main thread only
};

PauseState& S() {
    static ProcessLocal<PauseState> state{ProcessState::Stage::Engine, [](PauseState& s) {
                                              std::lock_guard lock(s.mutex);
                                              s.held = {};
                                              s.since.reset();
                                              s.depth = 0;
                                          }};
    return *state;
}

/// The time held by `now`; the caller holds the mutex.
PauseClock::Clock::duration HeldBy(const PauseState& s, PauseClock::Clock::time_point now) {
    // With 2 s of ended holds and one begun 1 s ago, this gives 3 s.
    return s.held + (s.since ? now - *s.since : PauseClock::Clock::duration{});
}
}  // namespace

PauseClock::Clock::time_point PauseClock::Now() {
    auto& s = S();
    const auto now = Clock::now();
    std::lock_guard lock(s.mutex);
    return now - HeldBy(s, now);
}

PauseClock::Clock::time_point PauseClock::ToSteady(Clock::time_point t) {
    // The maximum stands for no deadline; shifting it by the time held would overflow.
    if (t == Clock::time_point::max()) return t;
    return Clock::now() + (t - Now());
}

PauseClock::Clock::duration PauseClock::Held() {
    auto& s = S();
    const auto now = Clock::now();
    std::lock_guard lock(s.mutex);
    return HeldBy(s, now);
}

bool PauseClock::Holding() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.since.has_value();
}

PauseClock::Hold::Hold() {
    auto& s = S();
    // Only the outermost hold records a start, so nested time is not counted twice.
    if (s.depth++ > 0) return;
    outermost_ = true;
    std::lock_guard lock(s.mutex);
    s.since = Clock::now();
}

PauseClock::Hold::~Hold() {
    auto& s = S();
    // A reset may have zeroed the depth while this hold was alive, so it must not go below zero;
    // the start is then gone too, and nothing is added.
    if (s.depth > 0) --s.depth;
    if (!outermost_) return;
    std::lock_guard lock(s.mutex);
    if (s.since) s.held += Clock::now() - *s.since;
    s.since.reset();
}

}  // namespace hollin::engine
