/*
 * Plays a skeleton's animations on tracks and reports what happens through callbacks. SetAnimation
 * and the clear calls swap a track's entry through Replace, AddAnimation may link one behind the
 * last, and Update moves current entries with Advance and hands over to queued ones. These steps
 * only append to notices_ through Note; Deliver empties that queue once the tracks have settled,
 * so a callback can change tracks without disturbing a loop over them.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/scene/isolated_call.h"

namespace hollin::engine::skeleton {

namespace {

// NaN fails the comparison and infinity fails isfinite, so both become 0, as negatives do, and
// never reach an entry's time.
double NonNegative(double v) {
    return v > 0 && std::isfinite(v) ? v : 0;
}

// The names must keep the order of AnimationState::Kind, whose value indexes them unchecked.
const char* KindName(int kind) {
    static const char* const kNames[] = {"start", "interrupt", "end", "complete", "event"};
    return kNames[kind];
}

}  // namespace

TrackEntry::TrackEntry(Ref<SkeletonData> data, const AnimationData& animation, int track, bool looping)
    : loop(looping), data_(std::move(data)), animation_(&animation), track_(track) {}

float TrackEntry::animationTime() const {
    const double d = animation_->duration;
    if (d <= 0) return 0;
    // At 2.25 seconds a 1-second loop gives 0.25, and at exactly 2 it gives 0; a one-shot entry
    // stays at 1.
    return static_cast<float>(loop ? std::fmod(time_, d) : std::min(time_, d));
}

AnimationState::AnimationState(Ref<SkeletonData> data) : data_(std::move(data)) {
    if (!data_.raw()) throw std::invalid_argument("an animation state needs skeleton data");
}

// Both checks throw before a track is touched, so a failed call leaves the playing entries and the
// queue as they were.
Ref<TrackEntry> AnimationState::MakeEntry(int track, std::string_view animation, bool loop) {
    if (track < 0 || track >= kMaxTracks)
        throw std::invalid_argument(fmt::format("track {} is outside 0 to {}", track, kMaxTracks - 1));
    const AnimationData* a = data_.raw()->FindAnimation(animation);
    if (!a)
        throw std::invalid_argument(
            fmt::format("the skeleton '{}' has no animation \"{}\"", data_.raw()->Name(), animation));
    return MakeRef<TrackEntry>(data_, *a, track, loop);
}

Ref<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return {};
    return tracks_[static_cast<std::size_t>(track)];
}

// Notes the old entry's end before the new one's start. Only the old entry's link is cut, so when
// a queued entry takes over, those waiting behind it stay attached.
void AnimationState::Replace(int track, const Ref<TrackEntry>& entry, bool interrupt) {
    const auto i = static_cast<std::size_t>(track);
    if (tracks_.size() <= i) tracks_.resize(i + 1);
    Ref<TrackEntry> old = std::move(tracks_[i]);
    tracks_[i] = entry;
    if (old) {
        old->next_ = {};  // a queue behind the old entry is dropped (unless `entry` came from it)
        if (interrupt) Note(Kind::Interrupt, old);
        Note(Kind::End, old);
    }
    if (entry) Note(Kind::Start, entry);
}

Ref<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    Ref<TrackEntry> entry = MakeEntry(track, animation, loop);
    Replace(track, entry, true);
    Deliver();
    return entry;
}

Ref<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
    Ref<TrackEntry> entry = MakeEntry(track, animation, loop);
    Ref<TrackEntry> last = GetCurrent(track);
    if (!last) {
        entry->delay_ = NonNegative(delay);
        Replace(track, entry, false);
        Deliver();
        return entry;
    }
    while (last->next_) last = last->next_;
    const double given = std::isfinite(delay) ? delay : 0;
    // Update compares this with the previous entry's time. Behind a 2-second animation, a delay of
    // -0.5 gives 1.5 and -3 is held at 0.
    entry->delay_ = given > 0 ? given : std::max(0.0, last->animation_->duration + given);
    last->next_ = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (!GetCurrent(track)) return;
    Replace(track, {}, false);
    Deliver();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
        if (tracks_[static_cast<std::size_t>(i)]) Replace(i, {}, false);
    Deliver();
}

void AnimationState::Update(float delta) {
    const double step = NonNegative(delta) * NonNegative(timeScale);
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        double left = step;  // state seconds still to play on this track
        Ref<TrackEntry> e = tracks_[i];
        while (e) {
            const double speed = NonNegative(e->timeScale);
            double d = left * speed;
            if (e->delay_ > 0) {
                // A wait that ends exactly with the step falls through with d at 0, so Advance
                // still fires the events at 0.
                if (d < e->delay_) {
                    e->delay_ -= d;
                    break;
                }
                d -= e->delay_;
                e->delay_ = 0;
            }
            const double to = e->time_ + d;
            const Ref<TrackEntry> next = e->next_;
            if (next && to >= next->delay_) {
                // The queued entry takes over at its time; it plays the rest of the step.
                const double at = std::max(next->delay_, e->time_);
                Advance(*e, at);
                // Converts the surplus back to state seconds, since the next entry has its own
                // speed. At speed 2, a 0.25 step from 0.9 reaches 1.4; a takeover at 1.0 leaves
                // 0.4 / 2 = 0.2.
                left = speed > 0 ? (to - at) / speed : 0;
                // This delay was counted from the previous entry's start; left in place, the next
                // pass would take it as a wait before moving.
                next->delay_ = 0;
                Replace(static_cast<int>(i), next, true);
                e = next;
                continue;
            }
            Advance(*e, to);
            break;
        }
    }
    Deliver();
}

// Events are noted after the old time up to and including `to`, so one on the border of two steps
// fires once. The first advance also includes its start, for events at 0.
void AnimationState::Advance(TrackEntry& e, double to) {
    const double from = e.time_;
    e.time_ = to;
    const bool first = !e.started_at_zero_;
    e.started_at_zero_ = true;
    const double dur = e.animation_->duration;
    const Ref<TrackEntry> ref(&e);
    if (dur <= 0) {
        if (first) NoteEvents(e, 0, 0, true);
        if (e.loop || !e.one_shot_complete_) Note(Kind::Complete, ref);
        e.one_shot_complete_ = true;
        return;
    }
    if (!e.loop) {
        NoteEvents(e, std::min(from, dur), std::min(to, dur), first);
        if (!e.one_shot_complete_ && to >= dur) {
            e.one_shot_complete_ = true;
            Note(Kind::Complete, ref);
        }
        return;
    }
    // The entry's time grows across loops, so these are loop numbers. With a 1-second loop, 0.75
    // to 2.25 notes events up to 1, a complete, the whole of the next loop, a complete, then 0 to
    // 0.25. Landing exactly on 2 fires the events at 0 at once, and the next step excludes them.
    const auto loop_from = static_cast<std::int64_t>(std::floor(from / dur));
    const auto loop_to = static_cast<std::int64_t>(std::floor(to / dur));
    double at = from - static_cast<double>(loop_from) * dur;
    bool include = first;
    std::int64_t k = loop_from;
    for (int passed = 0; k < loop_to && passed < kMaxLoopsPerStep; ++k, ++passed) {
        NoteEvents(e, at, dur, include);
        Note(Kind::Complete, ref);
        at = 0;
        include = true;
    }
    if (k < loop_to) {  // loops beyond the bound pass silently
        at = 0;
        include = true;
    }
    NoteEvents(e, at, to - static_cast<double>(loop_to) * dur, include);
}

// Stopping at the first event past `to` depends on the time order that SkeletonData::Parse sets
// up.
void AnimationState::NoteEvents(TrackEntry& e, double from, double to, bool include_from) {
    const Ref<TrackEntry> ref(&e);
    for (const TimedEvent& t : e.animation_->events) {
        const double time = t.time;
        if (time > to) break;
        if (include_from ? time < from : time <= from) continue;
        auto event = MakeRef<SkeletonEvent>();
        event->name = data_.raw()->eventTypes()[static_cast<std::size_t>(t.type)].name;
        event->intValue = t.intValue;
        event->floatValue = t.floatValue;
        event->stringValue = t.stringValue;
        event->time = t.time;
        Note(Kind::Event, ref, std::move(event));
    }
}

void AnimationState::Note(Kind kind, const Ref<TrackEntry>& entry, Ref<SkeletonEvent> event) {
    notices_.push_back({kind, entry, std::move(event)});
}

void AnimationState::Deliver() {
    if (delivering_) return;  // the delivery running further down the stack takes what is added
    delivering_ = true;
    while (!notices_.empty()) {
        // The notice's reference keeps an ended entry alive until its callbacks have run. It
        // leaves the queue first because those callbacks may append to it.
        const Notice n = std::move(notices_.front());
        notices_.pop_front();
        for (const TrackCallbacks* to : {&n.entry->callbacks, &callbacks}) {
            const auto subject = [&] {
                return fmt::format("the {} callback of animation \"{}\" on track {}",
                                   KindName(static_cast<int>(n.kind)), n.entry->animationName(),
                                   n.entry->trackIndex());
            };
            if (n.kind == Kind::Event) {
                const EventCallback call = to->event;  // a copy: the callback may replace itself
                if (call) RunIsolated(subject, [&] { call(n.entry, n.event); });
            } else {
                const TrackCallback& member = n.kind == Kind::Start       ? to->start
                                              : n.kind == Kind::Interrupt ? to->interrupt
                                              : n.kind == Kind::End       ? to->end
                                                                          : to->complete;
                const TrackCallback call = member;
                if (call) RunIsolated(subject, [&] { call(n.entry); });
            }
        }
    }
    delivering_ = false;
}

}  // namespace hollin::engine::skeleton
