/*
 * Measures each frame against a time limit in two stages. An outermost FrameScope sets the
 * deadline, Overdue compares the clock with it, and Trip records a report, asks the application to
 * quit and starts a second span of the same length. Once that has passed too, StopIgnored turns
 * true, and Abandon ends the process at once.
 */
#include "engine/app/watchdog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/base/pause_clock.h"
#include "engine/base/process_local.h"

namespace hollin::engine {

namespace {
// Deadlines are on the pause clock: a debugger's hold at a breakpoint does not count against a frame.
using Clock = PauseClock::Clock;

struct WatchdogState {
    std::optional<double> limit;
    Clock::duration span{};
    std::optional<Clock::time_point> deadline;            // set while a frame runs
    std::optional<Clock::time_point> stop_ignored_after;  // set by a trip, for the rest of the frame
    std::optional<std::string> report;
};

WatchdogState& S() {
    static ProcessLocal<WatchdogState> state{ProcessState::Stage::Engine};
    return *state;
}
}  // namespace

void Watchdog::SetLimit(std::optional<double> seconds) {
    // Written so that NaN, infinity, zero and negative values all fail; an empty optional switches
    // the limit off.
    if (seconds && !(std::isfinite(*seconds) && *seconds > 0))
        throw std::invalid_argument("the watchdog limit must be a positive number of seconds");
    S().limit = seconds;
    S().span = seconds ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds))
                       : Clock::duration{};
}

std::optional<double> Watchdog::Limit() {
    return S().limit;
}

Watchdog::FrameScope::FrameScope() {
    auto& s = S();
    // A nested scope finds the deadline set and stays unarmed, so its destructor does not end the
    // outer frame's timing.
    if (!s.limit || s.deadline) return;
    s.deadline = PauseClock::Now() + s.span;
    armed_ = true;
}

Watchdog::FrameScope::~FrameScope() {
    if (!armed_) return;
    S().deadline.reset();
    S().stop_ignored_after.reset();
}

bool Watchdog::Overdue() {
    const auto& s = S();
    return s.deadline && PauseClock::Now() >= *s.deadline;
}

void Watchdog::Trip(std::string report) {
    auto& s = S();
    // Further trips in a frame neither extend the span nor replace the report. With a limit of 2 s
    // and a frame begun at 10, Overdue holds from 12; a trip at 12.5 makes StopIgnored true from
    // 14.5.
    if (!s.stop_ignored_after) s.stop_ignored_after = PauseClock::Now() + s.span;
    if (!s.report) s.report = std::move(report);
    Application::Quit(kExitCode);
}

bool Watchdog::FrameStopped() {
    return S().stop_ignored_after.has_value();
}

bool Watchdog::StopIgnored() {
    const auto& s = S();
    return s.stop_ignored_after && PauseClock::Now() >= *s.stop_ignored_after;
}

void Watchdog::Abandon() {
    const auto& s = S();
    std::fprintf(stderr,
                 "hollin: watchdog: the stopped code went on running for another %g s; ending the "
                 "process\n%s\n",
                 s.limit.value_or(0), s.report ? s.report->c_str() : "");
    std::fflush(stderr);
    // Runs no destructors or exit handlers, which could hang on the stuck code; hence the explicit
    // flush before it.
    std::_Exit(kExitCode);
}

const std::optional<std::string>& Watchdog::TripReport() {
    return S().report;
}

void Watchdog::Reset() {
    S() = WatchdogState{};
}

}  // namespace hollin::engine
