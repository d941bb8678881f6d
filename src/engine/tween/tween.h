#pragma once
// Tweens: something that moves from a start to an end over game time. A tweener moves one value of
// a target (tweener.h); a sequence moves other tweens and calls callbacks at set times (sequence.h).
//
// Timing. A tween waits `delay` seconds once, then plays `loops` loops of its duration (-1 loops
// forever). Its elapsed time runs from 0 to duration x loops (the delay not counted) and advances by
// the frame's delta x its time scale x the driver's time scale, on scaled game time, or on unscaled
// time with SetUpdate(true) so that it goes on while the game is paused. Loops restart, play back
// (yoyo) or go on from where the last one ended (incremental). The ease maps each loop's progress to
// the share of the change shown. A tween of duration 0 completes at its first step.
//
// Life. A tween plays from when it is made: the driver (tween_manager.h) first moves it on the next
// frame. Start values are taken when it first moves, after its delay. A complete tween is killed unless
// SetAutoKill(false) keeps it for rewinding or replaying; a killed tween never moves or calls back
// again and drops its callbacks. A tween whose target the engine destroyed is killed at its next step
// without callbacks. A tween placed in a sequence belongs to the sequence: the controls below act on
// it only through the sequence.
//
// Callbacks run each under its own catch (a failure is logged and the tween goes on). Within a step:
// start (once, on the first move), update, step complete (at each loop end), complete; play, pause,
// rewind and kill when those happen. A callback may kill, move or restart its own tween or any
// other, or make new ones: the step it interrupted ends there. Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/base/object.h"
#include "engine/tween/ease.h"

namespace hollin::engine::tween {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

/// What a tween calls: at its start, on each update, at a loop's end, at completion, ...
using TweenCallback = std::function<void()>;

class Sequence;
class TweenParams;

/// Every setting of a tween. Tweens keep theirs in one of these, and TweenParams carries one to copy.
struct TweenSettings {
    Ease ease = Ease::OutQuad;
    float shape = kDefaultShape;
    float period = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    float timeScale = 1;
    bool independentUpdate = false;
    bool autoKill = true;
    bool relative = false;
    Ref<Object> target;
    std::string id;
    // Last: a step reads the fields above and, mostly, none of these.
    TweenCallback onStart, onPlay, onPause, onRewind, onUpdate, onStepComplete, onComplete, onKill;

    /// Brings values in range: loops 0 counts as 1 and below -1 as -1; a negative or NaN delay or time
    /// scale as 0.
    void Normalize();
};

/// The chainable setters of the settings, shared by tweens and TweenParams. `Self` has
/// `TweenSettings& EditSettings()` and `void SettingsEdited()`, called after each change.
template <class Self>
class TweenSetters {
  public:
    Self& SetEase(Ease ease, float shape = kDefaultShape, float period = 0) {
        TweenSettings& s = Edit();
        s.ease = ease;
        s.shape = shape;
        s.period = period;
        return Done();
    }
    /// -1 loops forever; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Edit().loops = loops;
        Edit().loopType = type;
        return Done();
    }
    Self& SetDelay(float seconds) {
        Edit().delay = seconds;
        return Done();
    }
    Self& SetId(std::string id) {
        Edit().id = std::move(id);
        return Done();
    }
    /// What the tween acts on; its destruction kills the tween. Tweeners made for a component set it.
    Self& SetTarget(Ref<Object> target) {
        Edit().target = std::move(target);
        return Done();
    }
    /// True: advance on unscaled time, independent of the time scale.
    Self& SetUpdate(bool independent) {
        Edit().independentUpdate = independent;
        return Done();
    }
    Self& SetAutoKill(bool on) {
        Edit().autoKill = on;
        return Done();
    }
    Self& SetTimeScale(float scale) {
        Edit().timeScale = scale;
        return Done();
    }
    /// Tweeners: the end value is an offset from the start value.
    Self& SetRelative(bool on = true) {
        Edit().relative = on;
        return Done();
    }
    Self& OnStart(TweenCallback c) { return Set(&TweenSettings::onStart, std::move(c)); }
    Self& OnPlay(TweenCallback c) { return Set(&TweenSettings::onPlay, std::move(c)); }
    Self& OnPause(TweenCallback c) { return Set(&TweenSettings::onPause, std::move(c)); }
    Self& OnRewind(TweenCallback c) { return Set(&TweenSettings::onRewind, std::move(c)); }
    Self& OnUpdate(TweenCallback c) { return Set(&TweenSettings::onUpdate, std::move(c)); }
    Self& OnStepComplete(TweenCallback c) { return Set(&TweenSettings::onStepComplete, std::move(c)); }
    Self& OnComplete(TweenCallback c) { return Set(&TweenSettings::onComplete, std::move(c)); }
    Self& OnKill(TweenCallback c) { return Set(&TweenSettings::onKill, std::move(c)); }

  private:
    TweenSettings& Edit() { return static_cast<Self&>(*this).EditSettings(); }
    Self& Done() {
        Edit().Normalize();
        static_cast<Self&>(*this).SettingsEdited();
        return static_cast<Self&>(*this);
    }
    Self& Set(TweenCallback TweenSettings::*member, TweenCallback c) {
        Edit().*member = std::move(c);
        return static_cast<Self&>(*this);
    }
};

class Tween : public Object, public TweenSetters<Tween> {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Loop ends crossed in one step beyond this many are passed over without their callbacks.
    static constexpr int kMaxLoopEndsPerStep = 100;

    ~Tween() override;

    /// Takes every setting and callback of `params`.
    Tween& SetAs(const TweenParams& params);

    // Controls. Each returns whether it changed anything; none acts on a killed or nested tween.
    bool Play();
    bool Pause();
    bool TogglePause();
    /// Plays towards the end.
    bool PlayForward();
    /// Plays towards the start; a complete tween plays back from its end.
    bool PlayBackwards();
    /// Reverses the direction, playing or not.
    bool Flip();
    /// Back to the start and plays; `includeDelay` waits the delay again.
    bool Restart(bool includeDelay = true);
    /// Back to the start values, paused; `includeDelay` waits the delay again.
    bool Rewind(bool includeDelay = true);
    /// Plays back to the start from where it is, within the loop it is in (every loop, when incremental).
    bool SmoothRewind();
    /// Jumps to `to` elapsed seconds (loops counted, delay not), playing or paused; no callback runs.
    bool Goto(float to, bool andPlay = false);
    /// Jumps to the end and completes (nothing for infinite loops). `withCallbacks`: a sequence's
    /// callbacks and nested tweens' callbacks on the way run too.
    bool Complete(bool withCallbacks = false);
    /// Stops for good; `complete` completes first.
    bool Kill(bool complete = false);

    // State.
    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_; }
    bool IsComplete() const { return complete_; }
    bool IsBackwards() const { return backwards_; }
    bool IsNested() const { return nested_; }
    bool HasStarted() const { return started_; }
    /// One loop's duration, or all loops' (infinity for infinite loops).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    const TweenSettings& settings() const { return s_; }
    TweenSettings& EditSettings() { return s_; }
    /// The loop count may have changed under a running tween: the loop it is in is found again.
    void SettingsEdited() { loop_ = LoopAt(elapsed_); }
    int loops() const { return s_.loops; }
    LoopType loopType() const { return s_.loopType; }
    Ease ease() const { return s_.ease; }
    float delay() const { return s_.delay; }
    float ElapsedDelay() const { return delay_elapsed_; }
    float timeScale() const { return s_.timeScale; }
    bool independentUpdate() const { return s_.independentUpdate; }
    bool autoKill() const { return s_.autoKill; }
    bool relative() const { return s_.relative; }
    const std::string& id() const { return s_.id; }
    const Ref<Object>& target() const { return s_.target; }

    /// Advances a playing top-level tween by `delta` seconds of its clock (the driver calls this with
    /// the frame's delta x the time scales).
    void Step(float delta);

  protected:
    explicit Tween(double duration) : duration_(duration > 0 ? duration : 0) {}

    /// Takes the start values; runs once, at the first move.
    virtual void Startup() {}
    /// Shows the tween at `share` of the change (eased, may overshoot 0..1) in loop `loop` (for
    /// incremental loops, the number of loops before; else 0). `step`: a playing step, whose callbacks
    /// run; a jump (goto, rewind, a loop starting over) runs none.
    virtual void Render(int loop, double share, bool step) = 0;
    /// Stops the tweens this one owns (a sequence's), without callbacks.
    virtual void KillOwned() {}

    /// Whether the target (if any) still lives.
    bool TargetAlive() const { return !s_.target.raw() || static_cast<bool>(s_.target); }
    /// Runs a callback under its own catch.
    void Fire(const TweenCallback& callback);
    /// Counts a change of state that ends any step in progress.
    void Interrupt() { ++generation_; }
    std::uint64_t generation() const { return generation_; }

  private:
    // The state first, then the settings: what a step reads lies together.
    double elapsed_ = 0;
    std::int64_t loop_ = 0;  // the loop elapsed_ lies in (LoopAt(elapsed_))
    float delay_elapsed_ = 0;
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool backwards_ = false;
    bool nested_ = false;
    std::uint64_t generation_ = 0;
    Sequence* parent_ = nullptr;  // the sequence that owns this one, which outlives the link

  protected:
    double duration_;  // one loop, seconds
    TweenSettings s_;

  private:
    friend class Sequence;
    friend class Tweens;

    double Total() const;
    /// The loop that elapsed time `e` lies in (the last loop at the very end).
    std::int64_t LoopAt(double e) const;
    /// Shows elapsed time `e` (within loop `loop`).
    void Show(double e, std::int64_t loop, bool step);
    /// Moves to elapsed time `to`, in the direction given, and shows it. `step`: a playing step, which
    /// runs the callbacks on the way; `finishing`: reaching the end runs the complete callback and
    /// kills the tween if it should. Returns false when a callback interrupted the move.
    bool MoveTo(double to, bool forward, bool step, bool finishing);
    void Finish(bool step, bool finishing);
    /// Kills without callbacks (a destroyed target, a failing step, a killed sequence, a reset).
    void KillSilently();
    void ClearCallbacks();
};

}  // namespace hollin::engine::tween
