/*
 * Lays tweens and callbacks out on one time line and plays them by moving a play head along it.
 * The placing calls check first, then put an item into items_, which stays sorted by start, and
 * stretch duration_; all of this has to happen before the sequence first moves. From then on
 * MoveTo calls Render with an eased share, which becomes a play head position and is compared with
 * the previous one to find the items to show or fire.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/tween/tween_manager.h"

namespace hollin::engine::tween {

namespace {

// NaN and infinity become 0 as well, since one such time would spoil all later sums in duration_.
double NonNegative(float v) {
    return v > 0 && std::isfinite(v) ? v : 0.0;
}

}  // namespace

// The duration starts at 0 and grows as things are placed. Linear replaces the OutQuad default,
// which would bend the whole time line on top of each tween's own ease.
Sequence::Sequence() : Tween(0) {
    s_.ease = Ease::Linear;
}

Ref<Sequence> Sequence::Create() {
    Ref<Sequence> s = MakeRef<Sequence>();
    Tweens::Add(s);
    return s;
}

// A null `tween` checks the sequence alone, which is enough for callbacks and intervals. Cycles
// cannot form: a sequence inside another takes nothing more, and the self check covers the direct
// case.
void Sequence::CheckPlaceable(const Tween* tween) const {
    if (!IsActive()) throw std::logic_error("the sequence has been killed");
    if (IsNested()) throw std::logic_error("the sequence is placed in another sequence and cannot change");
    if (HasStarted()) throw std::logic_error("the sequence has started; nothing more can be placed in it");
    if (!tween) return;
    if (tween == this) throw std::logic_error("a sequence cannot contain itself");
    if (!tween->IsActive()) throw std::logic_error("a killed tween cannot be placed in a sequence");
    if (tween->IsNested()) throw std::logic_error("the tween is in a sequence already");
    if (tween->HasStarted()) throw std::logic_error("a tween that has moved cannot be placed in a sequence");
}

// Start and length are read from the tween once, here, so its delay and loops have to be set
// before placing. A tween with delay 0.5 and 2 loops of 1 second placed at 3 starts at 3.5 and
// stretches the sequence to at least 5.5.
void Sequence::Place(double at, const Ref<Tween>& tween) {
    if (!tween.raw()) throw std::invalid_argument("no tween to place in the sequence");
    CheckPlaceable(tween.raw());
    Tween& t = *tween.raw();
    // Has to come before Total(), which is infinite for endless loops and would make duration_
    // infinite too.
    if (t.s_.loops < 0) t.s_.loops = 1;
    t.nested_ = true;
    t.parent_ = this;
    t.playing_ = false;
    Tweens::MarkDirty();
    Item item{tween, {}, at + t.s_.delay, t.Total()};
    // upper_bound goes past items with the same start, so equal starts keep the order of placing.
    const auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                                      [](double s, const Item& i) { return s < i.start; });
    duration_ = std::max(duration_, item.start + item.length);
    items_.insert(pos, std::move(item));
    last_placed_ = at;
}

void Sequence::PlaceCallback(double at, TweenCallback callback, bool first) {
    CheckPlaceable(nullptr);
    Item item{{}, std::move(callback), at, 0};
    const auto pos = first ? std::lower_bound(items_.begin(), items_.end(), at,
                                              [](const Item& i, double s) { return i.start < s; })
                           : std::upper_bound(items_.begin(), items_.end(), at,
                                              [](double s, const Item& i) { return s < i.start; });
    items_.insert(pos, std::move(item));
    duration_ = std::max(duration_, at);
    last_placed_ = at;
}

void Sequence::Shift(double by) {
    for (Item& i : items_) i.start += by;
    duration_ += by;
    last_placed_ += by;
}

Sequence& Sequence::Append(const Ref<Tween>& tween) {
    Place(duration_, tween);
    return *this;
}

Sequence& Sequence::Prepend(const Ref<Tween>& tween) {
    if (!tween.raw()) throw std::invalid_argument("no tween to place in the sequence");
    // Checked before Shift, so that a refused tween leaves the sequence unchanged.
    CheckPlaceable(tween.raw());
    const int loops = tween->s_.loops < 0 ? 1 : tween->s_.loops;
    Shift(tween->s_.delay + tween->duration_ * loops);
    Place(0, tween);
    // Placed first among what starts at 0.
    std::stable_partition(items_.begin(), items_.end(), [&](const Item& i) { return i.tween == tween; });
    return *this;
}

Sequence& Sequence::Join(const Ref<Tween>& tween) {
    Place(last_placed_, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const Ref<Tween>& tween) {
    Place(NonNegative(at), tween);
    return *this;
}

// An interval is extra duration without an item; last_placed_ stays, so a Join after it still goes
// with the last thing placed.
Sequence& Sequence::AppendInterval(float seconds) {
    CheckPlaceable(nullptr);
    duration_ += NonNegative(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    CheckPlaceable(nullptr);
    Shift(NonNegative(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    PlaceCallback(duration_, std::move(callback), false);
    return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
    PlaceCallback(0, std::move(callback), true);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, TweenCallback callback) {
    PlaceCallback(NonNegative(at), std::move(callback), false);
    return *this;
}

// Callbacks run while items_ is being walked, which works because MoveTo sets started_ before the
// first Render and CheckPlaceable then refuses every change to the list.
void Sequence::Render(int, double share, bool step) {
    const double pos = std::clamp(share * duration_, 0.0, duration_);
    const double prev = position_;
    const std::uint64_t gen = generation();
    const auto interrupted = [&] { return gen != generation() || !IsActive(); };
    const auto show = [&](Item& item, bool forward) {
        Tween& t = *item.tween.raw();
        // Held to the tween's own length: with start 2 and length 1, a play head jumping to 5
        // gives 1, so a tween passed over in one move still lands on its end.
        if (t.IsActive()) t.MoveTo(std::clamp(pos - item.start, 0.0, item.length), forward, step, step);
    };
    // A tween shows when the move overlaps its time; one the play head only touches at an end was
    // shown there already.
    if (pos >= prev) {
        for (Item& item : items_) {
            if (!item.tween) {
                if (step && item.start > prev && item.start <= pos) Fire(item.callback);
            } else if (item.start <= pos && item.start + item.length > prev) {
                show(item, true);
            }
            // The callback may have moved this sequence itself, so the rest of this move is
            // dropped, including the write to position_ below.
            if (interrupted()) return;
        }
    } else {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            Item& item = *it;
            if (!item.tween) {
                if (step && item.start >= pos && item.start < prev) Fire(item.callback);
            } else if (item.start < prev && item.start + item.length > pos) {
                show(item, false);
            }
            if (interrupted()) return;
        }
    }
    // Back at the start by a jump (a rewind, a loop starting over): the callbacks at 0 run again.
    position_ = !step && pos <= 0 ? -1 : pos;
}

void Sequence::KillOwned() {
    // Kill refuses nested tweens; KillSilently does not, and it reaches into inner sequences
    // through their own KillOwned.
    for (Item& item : items_)
        if (item.tween) item.tween.raw()->KillSilently();
}

}  // namespace hollin::engine::tween
