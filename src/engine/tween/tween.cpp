/*
 * Moves a tween's play head and runs its callbacks. Step takes the driver's delta, uses up the
 * delay and calls MoveTo, which crosses loop ends, shows each position through Show and Render,
 * and ends in Finish. The jumping controls call MoveTo too, with `step` false to keep callbacks on
 * the way silent. Since a callback may change its own tween, those controls and the kills raise
 * generation_ through Interrupt, and code that has fired a callback compares it before touching
 * state again.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/isolated_call.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_params.h"

namespace hollin::engine::tween {

namespace {

/// A non-negative finite number, else 0.
float NonNegative(float v) {
    return v > 0 && std::isfinite(v) ? v : 0;
}

}  // namespace

// Leaves `loops` at -1 or at least 1, as Total and LoopAt expect.
void TweenSettings::Normalize() {
    if (loops == 0) loops = 1;
    if (loops < -1) loops = -1;
    delay = NonNegative(delay);
    timeScale = timeScale > 0 ? timeScale : 0;  // an infinite scale completes at once
}

Tween::~Tween() = default;

// Replaces the whole settings block, so a target, id or callback set earlier is lost even where
// `params` leaves it empty.
Tween& Tween::SetAs(const TweenParams& params) {
    s_ = params.settings;
    s_.Normalize();
    SettingsEdited();
    return *this;
}

// ---- time ----

double Tween::Total() const {
    // Tested before the endless case, so a zero-length tween has a total of 0 even with infinite
    // loops and can complete.
    if (duration_ <= 0) return 0;
    if (s_.loops < 0) return std::numeric_limits<double>::infinity();
    return duration_ * s_.loops;
}

std::int64_t Tween::LoopAt(double e) const {
    if (duration_ <= 0 || !(e > 0)) return 0;
    double k = std::floor(e / duration_);
    // The very end belongs to the last loop: with 3 loops of 2 seconds, 6 / 2 gives 3, which
    // becomes loop 2.
    if (s_.loops > 0 && k >= s_.loops) k = s_.loops - 1;
    return static_cast<std::int64_t>(std::min(k, 1e15));
}

float Tween::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? Total() : duration_);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || duration_ <= 0) return static_cast<float>(elapsed_);
    // At the end this gives a full loop, not 0: for 3 loops of 2 seconds, 6 - 2 x 2 = 2.
    return static_cast<float>(elapsed_ - static_cast<double>(loop_) * duration_);
}

int Tween::CompletedLoops() const {
    const int all = s_.loops < 0 ? 1 : s_.loops;
    if (complete_) return all;
    if (duration_ <= 0) return 0;
    // An endless tween counts on without a cap (up to what an int holds).
    const double cap = s_.loops < 0 ? std::numeric_limits<int>::max() : all;
    return static_cast<int>(std::min<double>(std::floor(elapsed_ / duration_), cap));
}

// Odd yoyo loops mirror the progress before easing: with loops of 2 seconds, 2.5 lies a quarter
// into loop 1 and shows progress 0.75.
void Tween::Show(double e, std::int64_t loop, bool step) {
    double t = 1;
    if (duration_ > 0) t = std::clamp((e - static_cast<double>(loop) * duration_) / duration_, 0.0, 1.0);
    if (s_.loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
    const double share = Evaluate(s_.ease, static_cast<float>(t), s_.shape, s_.period);
    const int done =
        s_.loopType == LoopType::Incremental ? static_cast<int>(std::min<std::int64_t>(loop, 1 << 30)) : 0;
    Render(done, share, step);
}

bool Tween::MoveTo(double to, bool forward, bool step, bool finishing) {
    const double total = Total();
    to = std::clamp(to, 0.0, total);
    // Play, Pause and Flip don't raise the generation, so a callback may use them without cutting
    // this move short.
    const std::uint64_t gen = generation_;
    const auto interrupted = [&] { return gen != generation_ || !active_; };
    const double from = elapsed_;
    const bool was_complete = complete_ && from >= total;
    const std::int64_t a = loop_, b = LoopAt(to);
    // Stored before any callback runs, so that callbacks read the new position and a control
    // called from one starts from it.
    elapsed_ = to;
    loop_ = b;
    if (!forward) complete_ = false;
    // A jump that makes the first move also sets started_, so onStart won't fire on a later step.
    if (!started_) {
        started_ = true;
        Startup();
        if (step) {
            Fire(s_.onStart);
            if (interrupted()) return false;
        }
    }
    if (a != b) {
        // Each loop end crossed is shown, counted and, for restarting loops, followed by the next
        // loop's start, so that a sequence's tweens go back to their start values.
        const bool restart = s_.loopType == LoopType::Restart;
        // Going from 0.5 to 2.5 with loops of 1 second shows 1 as the end of loop 0 and 2 as the
        // end of loop 1; the call after the loop then shows 2.5. The final end of the tween isn't
        // crossed here, so Finish fires its step callback.
        const std::int64_t dir = forward ? 1 : -1;
        int shown = 0;
        for (std::int64_t k = a; k != b && shown < kMaxLoopEndsPerStep; k += dir, ++shown) {
            const double edge = static_cast<double>(forward ? k + 1 : k) * duration_;
            Show(edge, k, step);
            if (step) {
                Fire(s_.onStepComplete);
                if (interrupted()) return false;
            }
            if (restart) Show(edge, k + dir, false);
        }
    }
    Show(to, b, step);
    if (step) {
        Fire(s_.onUpdate);
        if (interrupted()) return false;
    }
    if (forward && to >= total && !was_complete) Finish(step, finishing);
    return !interrupted();
}

// State is settled before the callbacks, so one that restarts the tween finds it stopped and can
// play it; the generation check then keeps auto-kill off the restarted tween. Without `finishing`,
// as in Goto, the tween is only marked complete.
void Tween::Finish(bool step, bool finishing) {
    const std::uint64_t gen = generation_;
    complete_ = true;
    if (!nested_) playing_ = false;
    if (step) {
        Fire(s_.onStepComplete);
        if (gen != generation_ || !active_) return;
    }
    if (!finishing) return;
    Fire(s_.onComplete);
    if (gen != generation_ || !active_) return;
    if (!nested_ && s_.autoKill) Kill();
}

void Tween::Step(float delta) {
    if (!active_ || !playing_ || nested_) return;
    if (!TargetAlive()) {
        KillSilently();
        return;
    }
    delta = NonNegative(delta);
    if (backwards_) {
        if (!started_ || elapsed_ <= 0) {
            playing_ = false;
            return;
        }
        const std::uint64_t gen = generation_;
        if (!MoveTo(elapsed_ - delta, false, true, true) || gen != generation_) return;
        if (elapsed_ <= 0) {
            playing_ = false;
            Fire(s_.onRewind);
        }
        return;
    }
    if (delay_elapsed_ < s_.delay) {
        delay_elapsed_ += delta;
        if (delay_elapsed_ < s_.delay) return;
        // Time beyond the delay goes into the move: with a delay of 0.5, 0.4 waited and a delta of
        // 0.25, the tween moves by 0.15.
        delta = delay_elapsed_ - s_.delay;
        delay_elapsed_ = s_.delay;
    }
    MoveTo(elapsed_ + delta, true, true, true);
}

// ---- controls ----

bool Tween::Play() {
    if (!active_ || nested_ || playing_) return false;
    if (backwards_ ? elapsed_ <= 0 : complete_) return false;  // nowhere to go
    playing_ = true;
    Fire(s_.onPlay);
    return true;
}

bool Tween::Pause() {
    if (!active_ || nested_ || !playing_) return false;
    playing_ = false;
    Fire(s_.onPause);
    return true;
}

bool Tween::TogglePause() {
    if (!active_ || nested_) return false;
    return playing_ ? Pause() : Play();
}

bool Tween::PlayForward() {
    if (!active_ || nested_) return false;
    const bool turned = backwards_;
    backwards_ = false;
    // Play comes first because `||` would skip it if `turned` were true. It also needs the new
    // direction, which decides whether there is anywhere to go.
    return Play() || turned;
}

bool Tween::PlayBackwards() {
    if (!active_ || nested_) return false;
    const bool turned = !backwards_;
    backwards_ = true;
    return Play() || turned;
}

bool Tween::Flip() {
    if (!active_ || nested_) return false;
    backwards_ = !backwards_;
    return true;
}

bool Tween::Rewind(bool includeDelay) {
    if (!active_ || nested_) return false;
    // Worked out before the resets below erase what it compares.
    const bool changed = playing_ || elapsed_ > 0 || complete_ || (includeDelay && delay_elapsed_ > 0) ||
                         (!includeDelay && delay_elapsed_ < s_.delay);
    Interrupt();
    playing_ = false;
    complete_ = false;
    delay_elapsed_ = includeDelay ? 0 : s_.delay;
    if (started_) {
        MoveTo(0, false, false, false);
        if (changed) Fire(s_.onRewind);
    }
    return changed;
}

// started_ stays set, so the start values from the first move are reused. playing_ is cleared
// first because Play refuses a playing tween, and onPlay would not fire.
bool Tween::Restart(bool includeDelay) {
    if (!active_ || nested_) return false;
    Interrupt();
    playing_ = false;
    complete_ = false;
    backwards_ = false;
    delay_elapsed_ = includeDelay ? 0 : s_.delay;
    if (started_) MoveTo(0, false, false, false);
    if (active_) Play();
    return true;
}

bool Tween::SmoothRewind() {
    if (!active_ || nested_) return false;
    Interrupt();
    complete_ = false;
    if (delay_elapsed_ < s_.delay || !started_) {
        // Still waiting: the wait is over, and there is nothing to go back over.
        delay_elapsed_ = s_.delay;
        if (playing_) Pause();
        return true;
    }
    if (s_.loopType != LoopType::Incremental && duration_ > 0) {
        // Back within this loop only, from the same place: a yoyo loop going back maps onto the first.
        const std::int64_t k = LoopAt(elapsed_);
        double position = elapsed_ - static_cast<double>(k) * duration_;
        // With loops of 2 seconds, 2.5 is 0.5 into a mirrored loop, so it becomes 2 - 0.5 = 1.5 in
        // loop 0, which shows the same value.
        if (s_.loopType == LoopType::Yoyo && (k & 1)) position = duration_ - position;
        elapsed_ = position;
        loop_ = LoopAt(elapsed_);
    }
    backwards_ = true;
    if (!playing_) Play();
    return true;
}

bool Tween::Goto(float to, bool andPlay) {
    if (!active_ || nested_) return false;
    Interrupt();
    delay_elapsed_ = s_.delay;
    // A NaN or infinite `to` counts as 0.
    const double target = std::clamp(std::isfinite(to) ? static_cast<double>(to) : 0.0, 0.0, Total());
    MoveTo(target, target >= elapsed_, false, false);
    if (!active_) return true;
    if (andPlay) {
        Play();
    } else {
        playing_ = false;
    }
    return true;
}

bool Tween::Complete(bool withCallbacks) {
    if (!active_ || nested_ || complete_ || !std::isfinite(Total())) return false;
    Interrupt();
    delay_elapsed_ = s_.delay;
    backwards_ = false;
    // `finishing` is true whatever `withCallbacks` says, so onComplete runs and auto-kill applies
    // either way.
    MoveTo(Total(), true, withCallbacks, true);
    return true;
}

bool Tween::Kill(bool complete) {
    if (!active_ || nested_) return false;
    if (complete) Complete();
    if (!active_) return true;  // the complete callback or auto-kill did it
    // Cleared before onKill fires, so a Kill from inside that callback returns false instead of
    // recursing.
    active_ = false;
    playing_ = false;
    Interrupt();
    KillOwned();
    Fire(s_.onKill);
    ClearCallbacks();
    Tweens::MarkDirty();
    return true;
}

// Unlike Kill, this also acts on nested tweens, which lets a sequence stop the ones it owns.
void Tween::KillSilently() {
    if (!active_) return;
    active_ = false;
    playing_ = false;
    Interrupt();
    KillOwned();
    ClearCallbacks();
    Tweens::MarkDirty();
}

// Also releases whatever the callbacks captured.
void Tween::ClearCallbacks() {
    for (TweenCallback* c : {&s_.onStart, &s_.onPlay, &s_.onPause, &s_.onRewind, &s_.onUpdate,
                             &s_.onStepComplete, &s_.onComplete, &s_.onKill})
        *c = {};
}

void Tween::Fire(const TweenCallback& callback) {
    if (!callback) return;
    // A copy runs, so the callback may clear or replace this tween's callbacks (by killing it).
    const TweenCallback call = callback;
    RunIsolated(
        [this] {
            return s_.id.empty() ? std::string("a tween callback") : "a callback of tween '" + s_.id + "'";
        },
        call);
}

}  // namespace hollin::engine::tween
