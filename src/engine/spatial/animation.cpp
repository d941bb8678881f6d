/*
 * Plays named clips by moving the time of their states. Every way of playing ends in StartState,
 * which rewinds the chosen state and switches off the ones it displaces. Update then advances the
 * enabled states, applies their wrap modes and, when a state has ended and nothing else plays,
 * starts the next queued name. The queue holds names, not states, so each is looked up again when
 * its turn comes.
 */
#include "engine/spatial/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"

namespace hollin::engine {

float AnimationState::normalizedTime() const {
    const float len = length();
    // A state without a clip has length 0, which must not become a divisor.
    return len > 0 ? time / len : 0;
}

void Animation::AddClip(const Ref<AnimationClip>& c, const std::string& name) {
    // Removing first keeps a single state per name. The new one starts from the defaults, so
    // speed, layer and wrap mode set on the old one are lost.
    RemoveClip(name);
    states_.push_back(MakeRef<AnimationState>(name, c));
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(states_, [&](const Ref<AnimationState>& s) { return s.raw()->Name() == name; });
}

Ref<AnimationState> Animation::State(const std::string& name) const {
    for (const auto& s : states_)
        if (s.raw()->Name() == name) return s;
    return {};
}

// The state's mode wins over the clip's, and the clip's over the component's. Default can still
// come out, and Update treats it like Once.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (s.clip() && s.clip()->wrapMode != WrapMode::Default) return s.clip()->wrapMode;
    return wrapMode;
}

void Animation::StartState(AnimationState& state, PlayMode mode) {
    for (const auto& s : states_) {
        AnimationState& other = *s.raw();
        // With StopSameLayer, states on other layers play on beside the new one.
        if (&other != &state && (mode == PlayMode::StopAll || other.layer == state.layer)) {
            other.enabled = false;
            other.time = 0;
        }
    }
    state.time = 0;
    state.weight = 1;
    state.enabled = true;
}

bool Animation::Play(PlayMode mode) {
    if (!clip) return false;
    Ref<AnimationState> s = State(clip->Name());
    // The default clip gets its state on first use, under its own name.
    if (!s) {
        AddClip(clip, clip->Name());
        s = State(clip->Name());
    }
    StartState(*s.raw(), mode);
    return true;
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    const Ref<AnimationState> s = State(name);
    if (!s) return false;
    // Starting a name uses up all its queued entries, so it does not play again later from the
    // queue.
    std::erase(queued_, name);
    StartState(*s.raw(), mode);
    return true;
}

bool Animation::PlayQueued(const std::string& name, QueueMode mode) {
    const Ref<AnimationState> s = State(name);
    if (!s) return false;
    if (mode == QueueMode::PlayNow || !isPlaying()) return Play(name);
    queued_.push_back(name);
    return true;
}

void Animation::Stop() {
    for (const auto& s : states_) {
        s.raw()->enabled = false;
        s.raw()->time = 0;
    }
    queued_.clear();
}

void Animation::Stop(const std::string& name) {
    if (const Ref<AnimationState> s = State(name)) {
        s.raw()->enabled = false;
        s.raw()->time = 0;
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    const Ref<AnimationState> s = State(name);
    return s && s.raw()->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const Ref<AnimationState>& s) { return s.raw()->enabled; });
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    const float delta = Time::deltaTime();
    bool ended = false;
    for (const auto& ref : states_) {
        AnimationState& s = *ref.raw();
        if (!s.enabled) continue;
        s.time += delta * s.speed;
        const float len = s.length();
        switch (EffectiveWrap(s)) {
            case WrapMode::Loop:
                // fmod keeps the sign of the time, so a negative result is lifted by one length.
                // With length 2, a time of 5 becomes 1 and a time of -0.5 becomes 1.5.
                if (len > 0) s.time = std::fmod(s.time, len) + (s.time < 0 ? len : 0);
                break;
            case WrapMode::PingPong:
            case WrapMode::ClampForever:
                break;
            case WrapMode::Default:
            case WrapMode::Once:
                // Playing backwards ends below 0. A state of length 0 ends in its first update.
                if (s.time >= len || s.time < 0) {
                    s.enabled = false;
                    s.time = 0;
                    ended = true;
                }
                break;
        }
    }
    // The next queued clip starts once nothing plays.
    if (ended && !queued_.empty() && !isPlaying()) {
        // Copied before the erase, which destroys the queued string.
        const std::string next = queued_.front();
        queued_.erase(queued_.begin());
        Play(next);
    }
}

}  // namespace hollin::engine
