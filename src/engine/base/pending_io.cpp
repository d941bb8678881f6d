#include "engine/base/pending_io.h"

#include <map>
#include <mutex>

#include "engine/base/frame_phases.h"
#include "engine/base/log.h"
#include "engine/base/main_io.h"
#include "engine/base/pause_clock.h"
#include "engine/base/process_local.h"

namespace hollin::engine {

namespace {
struct Entry {
    std::string what;
    PendingIo::Clock::time_point opened;
    bool released = false;    // has held the loop for the limit and holds it no longer
    uint64_t holds_from = 0;  // the first wait (by number) that it holds
};

struct PendingState {
    std::mutex mutex;
    std::map<uint64_t, Entry> open;  // guarded by mutex; ids rise, so the map is oldest first
    uint64_t next_id = 1;            // guarded by mutex
    uint64_t waits = 0;              // guarded by mutex: WaitForHolders calls begun
    std::chrono::milliseconds hold_limit = PendingIo::kDefaultHoldLimit;  // guarded by mutex
};

// DeferScopes alive on this thread.
thread_local int t_deferring = 0;

PendingState& State() {
    // Tokens still open belong to a run that is over; ids go on rising, so a token of that run
    // closing late never closes a newer one.
    static ProcessLocal<PendingState> state{ProcessState::Stage::Engine, [](PendingState& s) {
                                                std::lock_guard lock(s.mutex);
                                                s.open.clear();
                                                s.hold_limit = PendingIo::kDefaultHoldLimit;
                                            }};
    return *state;
}
}  // namespace

PendingIo::Token& PendingIo::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        Close();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void PendingIo::Token::Close() {
    if (id_ == 0) return;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.open.erase(id_);
    }
    id_ = 0;
    MainIo::Wake();
}

PendingIo::Token PendingIo::Open(std::string what) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const uint64_t id = s.next_id++;
    s.open.emplace(id, Entry{std::move(what), PauseClock::Now(), false, t_deferring > 0 ? s.waits + 1 : 0});
    return Token(id);
}

PendingIo::DeferScope::DeferScope() {
    ++t_deferring;
}

PendingIo::DeferScope::~DeferScope() {
    --t_deferring;
}

void PendingIo::WaitForHolders(void (*between)()) {
    auto& s = State();
    const FramePhases::Scope phase(FramePhase::IoWait);
    uint64_t wait = 0;
    {
        std::lock_guard lock(s.mutex);
        wait = ++s.waits;
    }
    for (;;) {
        Clock::time_point deadline = Clock::time_point::max();
        std::vector<std::string> released_now;
        {
            std::lock_guard lock(s.mutex);
            const auto now = PauseClock::Now();
            for (auto& [id, entry] : s.open) {
                if (entry.released || entry.holds_from > wait) continue;
                const auto until = entry.opened + s.hold_limit;
                if (until <= now) {
                    entry.released = true;
                    released_now.push_back(entry.what);
                } else if (until < deadline) {
                    deadline = until;
                }
            }
        }
        for (const auto& what : released_now)
            Log::Warning("still waiting for " + what + " after " + std::to_string(HoldLimit().count()) +
                         " ms; frames go on without it");
        if (deadline == Clock::time_point::max()) return;
        MainIo::RunOneUntil(PauseClock::ToSteady(deadline));
        if (between) between();
    }
}

std::size_t PendingIo::OpenCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.open.size();
}

std::vector<std::string> PendingIo::OpenNames() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> names;
    for (const auto& [id, entry] : s.open) names.push_back(entry.what);
    return names;
}

void PendingIo::SetHoldLimit(std::chrono::milliseconds limit) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.hold_limit = limit;
}

std::chrono::milliseconds PendingIo::HoldLimit() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.hold_limit;
}

}  // namespace hollin::engine
