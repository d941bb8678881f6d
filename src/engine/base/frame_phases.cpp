#include "engine/base/frame_phases.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/pause_clock.h"
#include "engine/base/process_local.h"

namespace hollin::engine {

namespace {
using Duration = FrameRecord::Duration;
using TimePoint = PauseClock::Clock::time_point;

struct PhaseState {
    FramePhases::Recorder recorder;
    std::vector<FramePhase> open;      // the scopes that are entered, innermost last
    std::vector<Duration> entered_at;  // for each open scope, its phase's run total when it was entered
    TimePoint switched{};              // when the innermost scope last started or resumed counting
    std::array<Duration, kFramePhaseCount> frame{};  // this frame's phases (and those before its start)
    std::array<Duration, kFramePhaseCount> run{};    // every phase since recording started
    std::optional<TimePoint> frame_start;
    Duration before_start{};  // the phases' time in this frame's record before it started
};

PhaseState& S() {
    static ProcessLocal<PhaseState> state{ProcessState::Stage::Engine};
    return *state;
}

/// Charges the time since the last switch to the innermost open phase.
void Charge(PhaseState& s, TimePoint now) {
    if (!s.open.empty()) {
        const auto i = static_cast<std::size_t>(s.open.back());
        s.frame[i] += now - s.switched;
        s.run[i] += now - s.switched;
    }
    s.switched = now;
}
}  // namespace

Duration FrameRecord::Other() const {
    Duration other = total;
    for (const Duration& d : phases) other -= d;
    return other < Duration{} ? Duration{} : other;
}

void FramePhases::SetRecorder(Recorder recorder) {
    auto& s = S();
    s.recorder = std::move(recorder);
    *recording_ = static_cast<bool>(s.recorder);
    s.frame = {};
    s.run = {};
    // The open scopes count from the new start.
    std::fill(s.entered_at.begin(), s.entered_at.end(), Duration{});
    s.frame_start.reset();
    s.switched = PauseClock::Now();
}

ProcessLocal<bool> FramePhases::recording_{ProcessState::Stage::Engine};

void FramePhases::Scope::Enter(FramePhase phase) {
    auto& s = S();
    Charge(s, PauseClock::Now());
    s.open.push_back(phase);
    s.entered_at.push_back(s.run[static_cast<std::size_t>(phase)]);
    entered_ = true;
}

void FramePhases::Scope::Leave() {
    auto& s = S();
    if (s.open.empty()) return;  // reset while the scope was open
    Charge(s, PauseClock::Now());
    s.open.pop_back();
    s.entered_at.pop_back();
}

void FramePhases::BeginFrame() {
    if (!*recording_) return;
    auto& s = S();
    const TimePoint now = PauseClock::Now();
    Charge(s, now);
    s.before_start = {};
    for (const Duration& d : s.frame) s.before_start += d;
    s.frame_start = now;
}

void FramePhases::EndFrame(std::int64_t frame) {
    if (!*recording_) return;
    auto& s = S();
    const TimePoint now = PauseClock::Now();
    Charge(s, now);
    FrameRecord record;
    record.frame = frame;
    record.phases = s.frame;
    if (s.frame_start) {
        record.total = (now - *s.frame_start) + s.before_start;
    } else {
        for (const Duration& d : record.phases) record.total += d;
    }
    s.frame = {};
    s.frame_start.reset();
    s.before_start = {};
    const Recorder recorder = s.recorder;  // a copy: the recorder may replace itself
    if (recorder) recorder(record);
}

Duration FramePhases::Total(FramePhase phase) {
    auto& s = S();
    Duration total = s.run[static_cast<std::size_t>(phase)];
    if (!s.open.empty() && s.open.back() == phase) total += PauseClock::Now() - s.switched;
    return total;
}

std::optional<FrameRecord::Duration> FramePhases::EnteredAt(FramePhase phase) {
    const auto& s = S();
    for (std::size_t i = s.open.size(); i-- > 0;)
        if (s.open[i] == phase) return s.entered_at[i];
    return std::nullopt;
}

const char* FramePhases::Name(FramePhase phase) {
    switch (phase) {
        case FramePhase::Scripts:
            return "scripts";
        case FramePhase::UiLayout:
            return "UI layout";
        case FramePhase::Drawing:
            return "drawing";
        case FramePhase::IoWait:
            return "I/O waits";
    }
    return "?";
}

}  // namespace hollin::engine
