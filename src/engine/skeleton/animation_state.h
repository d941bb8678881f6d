#pragma once
// Animation state: which animations of a skeleton play, on numbered tracks, and when their events fire.
//
// Each track has a current entry and a queue behind it. SetAnimation replaces the current entry (the
// old one is interrupted and ends) and empties the queue; AddAnimation queues an entry that takes over
// `delay` seconds after the start of the entry before it (0 or less: when that entry's first loop ends,
// plus the delay), or starts at once on an empty track, waiting `delay` first. ClearTrack ends the
// current entry and drops the queue.
//
// Update(delta) advances every track by delta x the state's time scale x the entry's time scale. An
// entry's events fire as its time passes them (an event at 0 fires when the entry starts, and again at
// each loop start); complete fires at the end of each loop, or once at the end of a one-shot animation,
// which then holds its last frame until replaced. A queued entry takes over at its exact time: the
// entry before it is advanced only up to then, and the new one by the rest of the step.
//
// Notifications (start, interrupt, end, complete, event) go to the entry's callbacks and then to the
// state's. They are queued as they arise and delivered after the step, or at once for the calls above;
// a callback may set, add or clear animations (what that raises is delivered after what was waiting).
// Each callback runs under its own catch. Main thread only.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/skeleton/skeleton_data.h"

namespace hollin::engine::skeleton {

class TrackEntry;

/// An event as it fires: the animation's timed event with its values.
class SkeletonEvent : public Object {
  public:
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    /// Seconds into the animation.
    float time = 0;
};

using TrackCallback = std::function<void(const Ref<TrackEntry>& entry)>;
using EventCallback = std::function<void(const Ref<TrackEntry>& entry, const Ref<SkeletonEvent>& event)>;

/// The notifications an entry or a state passes on.
struct TrackCallbacks {
    TrackCallback start, interrupt, end, complete;
    EventCallback event;
};

class TrackEntry : public Object {
  public:
    const std::string& animationName() const { return animation_->name; }
    /// One loop's duration in seconds.
    float animationDuration() const { return animation_->duration; }
    int trackIndex() const { return track_; }
    bool loop = false;
    /// The entry's own speed (0 or more).
    float timeScale = 1;
    /// Seconds the entry has played.
    float trackTime() const { return static_cast<float>(time_); }
    /// Where in the animation it is: within the loop, or held at the end.
    float animationTime() const;
    /// Seconds left to wait: before moving (the current entry) or after the start of the entry before
    /// it (a queued one).
    float delay() const { return static_cast<float>(delay_); }
    /// Whether one loop (or the whole one-shot animation) has played.
    bool IsComplete() const { return time_ >= animation_->duration; }
    /// The entry queued behind this one, or empty.
    const Ref<TrackEntry>& next() const { return next_; }

    TrackCallbacks callbacks;

    /// Made by AnimationState; public for MakeRef.
    TrackEntry(Ref<SkeletonData> data, const AnimationData& animation, int track, bool looping);

  private:
    friend class AnimationState;
    Ref<SkeletonData> data_;  // keeps `animation_` alive
    const AnimationData* animation_;
    int track_;
    double time_ = 0;
    double delay_ = 0;
    bool started_at_zero_ = false;  // the events at 0 of the first loop have fired
    bool one_shot_complete_ = false;
    Ref<TrackEntry> next_;
};

class AnimationState : public Object {
  public:
    static constexpr int kMaxTracks = 64;
    /// Loop ends passed in one step beyond this many fire no events or completes.
    static constexpr int kMaxLoopsPerStep = 100;

    explicit AnimationState(Ref<SkeletonData> data);

    const Ref<SkeletonData>& data() const { return data_; }
    float timeScale = 1;
    TrackCallbacks callbacks;

    /// Throws std::invalid_argument for an unknown animation or a track outside 0..kMaxTracks-1.
    Ref<TrackEntry> SetAnimation(int track, std::string_view animation, bool loop);
    Ref<TrackEntry> AddAnimation(int track, std::string_view animation, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    /// The current entry of a track, or empty.
    Ref<TrackEntry> GetCurrent(int track) const;
    /// One more than the highest track ever used.
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    void Update(float delta);

  private:
    enum class Kind { Start, Interrupt, End, Complete, Event };
    struct Notice {
        Kind kind;
        Ref<TrackEntry> entry;
        Ref<SkeletonEvent> event;
    };

    Ref<TrackEntry> MakeEntry(int track, std::string_view animation, bool loop);
    void Replace(int track, const Ref<TrackEntry>& entry, bool interrupt);
    /// Plays `entry` from its time to `to`, noting its events and loop ends.
    void Advance(TrackEntry& entry, double to);
    void NoteEvents(TrackEntry& entry, double from, double to, bool include_from);
    void Note(Kind kind, const Ref<TrackEntry>& entry, Ref<SkeletonEvent> event = {});
    void Deliver();

    Ref<SkeletonData> data_;
    std::vector<Ref<TrackEntry>> tracks_;
    std::deque<Notice> notices_;
    bool delivering_ = false;
};

}  // namespace hollin::engine::skeleton
