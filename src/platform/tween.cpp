/*
 * Runs timed callbacks on game time. Delay puts a tween in a shared list and the frame hook calls
 * AdvanceAll, which moves each tween on, lets finished ones call back, then drops those no longer
 * playing. KillAll empties the list without callbacks.
 */
#include "platform/tween.h"

#include <utility>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/process_state.h"
#include "engine/time.h"

namespace hollin::platform {

namespace {

struct Running {
    std::vector<engine::Ref<Tween>> tweens;
    int hook = 0;
};

Running& State() {
    static Running running;
    return running;
}

}  // namespace

engine::Ref<Tween> Tween::Delay(float seconds) {
    auto& s = State();
    // Added once, with the first tween; a second hook would advance the tweens twice a frame.
    if (s.hook == 0)
        s.hook = engine::FrameLoop::AddFrameHook([] { AdvanceAll(engine::Time::deltaTime()); }, "tweens");
    auto tween = engine::MakeRef<Tween>(seconds);
    s.tweens.push_back(tween);
    return tween;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    on_complete_ = std::move(callback);
    return *this;
}

void Tween::Complete() {
    if (!playing_) return;
    playing_ = false;
    complete_ = true;
    elapsed_ = duration_;
    // Called once: the callback is taken before it runs, so it may start other tweens or kill this one.
    if (TweenCallback callback = std::exchange(on_complete_, {})) callback();
}

void Tween::Kill(bool complete) {
    if (complete) Complete();
    playing_ = false;
    on_complete_ = {};
}

void Tween::Advance(float delta) {
    if (!playing_) return;
    elapsed_ += delta;
    // With a duration of 1 and steps of 0.4, the third step reaches 1.2 and completes, and
    // Complete sets elapsed_ back to 1.
    if (elapsed_ >= duration_) Complete();
}

void Tween::AdvanceAll(float delta) {
    // Tweens started by a callback wait for the next advance.
    auto tweens = State().tweens;
    for (auto& t : tweens) t.raw()->Advance(delta);
    // Pruned from the live list, not the copy, so tweens added by callbacks stay.
    auto& list = State().tweens;
    std::erase_if(list, [](const engine::Ref<Tween>& t) { return !t.raw()->IsPlaying(); });
}

std::size_t Tween::PlayingCount() {
    std::size_t n = 0;
    for (const auto& t : State().tweens)
        if (t.raw()->IsPlaying()) ++n;
    return n;
}

namespace {
const engine::ProcessState::Registration kReset{engine::ProcessState::Stage::Host, [] { Tween::KillAll(); }};
}  // namespace

void Tween::KillAll() {
    auto tweens = std::move(State().tweens);
    State().tweens.clear();
    for (auto& t : tweens) t.raw()->Kill();
}

}  // namespace hollin::platform
