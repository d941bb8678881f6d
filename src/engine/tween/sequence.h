#pragma once
// Sequences: tweens placed on a time line, with callbacks and pauses between them, played as one tween.
//
// Append puts a tween at the sequence's end, Join at the start of the last tween or callback appended,
// joined or inserted, Insert at a given time, Prepend at the start (moving everything else later);
// the intervals add empty time at the end or the start; the callbacks run when the play head passes
// their time, in either direction. A tween placed in a sequence waits its own delay from its place and
// plays its own loops (an infinite count plays once) and ease; the sequence's own ease (linear unless
// set) maps the sequence's progress. Placing is refused (std::logic_error) once the sequence has moved,
// and for a tween that has moved, is killed, is in a sequence already, or would contain this sequence.
//
// Playing forward, the tweens show in the order of their places (a later one wins over an earlier one
// that moves the same value); playing back, in the reverse order, so the first one's start value is
// what remains at the start. A tween not reached yet does not touch its target. Incremental loops of a
// sequence restart. Main thread only.

#include <vector>

#include "engine/tween/tween.h"

namespace hollin::engine::tween {

class Sequence final : public Tween {
  public:
    /// A new, empty sequence handed to the driver; it plays at once (an empty one completes at once).
    static Ref<Sequence> Create();

    Sequence& Append(const Ref<Tween>& tween);
    Sequence& Prepend(const Ref<Tween>& tween);
    Sequence& Join(const Ref<Tween>& tween);
    Sequence& Insert(float at, const Ref<Tween>& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& PrependCallback(TweenCallback callback);
    Sequence& InsertCallback(float at, TweenCallback callback);

    /// Use Create(); public for MakeRef.
    Sequence();

  private:
    struct Item {
        Ref<Tween> tween;  // empty for a callback
        TweenCallback callback;
        double start = 0;  // where the tween's own time (after its delay) or the callback sits
        double length = 0;
    };

    void Render(int loop, double share, bool step) override;
    void KillOwned() override;

    /// Checks that this sequence can still be changed and that `tween` can be placed in it.
    void CheckPlaceable(const Tween* tween) const;
    void Place(double at, const Ref<Tween>& tween);
    void PlaceCallback(double at, TweenCallback callback, bool first);
    void Shift(double by);

    std::vector<Item> items_;  // ordered by start, then by placing
    double last_placed_ = 0;   // where Join places
    double position_ = -1;     // the play head; -1 before the start, so callbacks at 0 run
};

}  // namespace hollin::engine::tween
