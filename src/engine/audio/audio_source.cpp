/*
 * Turns a source's settings into moving voices, one main voice and a list of one-shots, and
 * reports their audible stretches to AudioMix. A voice stores a clip position and the game time it
 * was valid at; Advance moves both on and removes voices that have ended, and the queries work out
 * the position in between. When rate, gain or looping changes, the running segment is closed and a
 * new one opened from the same point. Starting or resuming goes through AudioPlayback::Track,
 * which keeps Advance coming once a frame.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mix.h"
#include "engine/audio/audio_playback.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace hollin::engine {

namespace {

constexpr double kMaxRate = 3;

double Now() {
    return Time::time();
}

/// Where a voice that was at `position` at game time `at` is at `now`, moving `rate` clip seconds a second.
double PositionAt(double position, double at, double rate, double now) {
    return position + std::max(0.0, now - at) * rate;
}

}  // namespace

double AudioSource::Rate() const {
    // A pitch of 4 plays at 3; zero or negative gives 0, so the voice stands still and does not
    // reach its end by itself.
    return pitch > 0 ? std::min<double>(pitch, kMaxRate) : 0;  // NaN counts as 0
}

float AudioSource::Gain(const Voice& voice) const {
    if (mute) return 0;
    const float v = volume > 0 ? std::min(volume, 1.0f) : 0;
    // Only volume is capped at 1: volume 1.5 with a scale of 2 gives 2.
    return v * (voice.volume_scale > 0 ? voice.volume_scale : 0);
}

void AudioSource::Record(Voice& voice, bool looping) {
    voice.rate = Rate();
    voice.gain = Gain(voice);
    voice.looping = looping;
    voice.segment = AudioMix::Open(voice.clip, voice.at, voice.position, voice.rate, voice.gain, looping);
}

void AudioSource::StopRecording(Voice& voice, double at) {
    AudioMix::Close(voice.segment, at);
    voice.segment = -1;
}

bool AudioSource::AdvanceVoice(Voice& voice, bool looping, double now) {
    // Settings changed during the last frame take effect from where the voice was then.
    if (Rate() != voice.rate || Gain(voice) != voice.gain || looping != voice.looping) {
        // voice.at is still the time of the last advance, so the old segment ends exactly where
        // the new one begins.
        StopRecording(voice, voice.at);
        Record(voice, looping);
    }
    const AudioClip* clip = voice.clip.get();
    const double length = clip ? clip->length() : 0;
    if (!(length > 0)) {  // no clip left (destroyed with its bundle), or an empty one
        StopRecording(voice, voice.at);
        return false;
    }
    const double position = PositionAt(voice.position, voice.at, voice.rate, now);
    if (!looping && position >= length) {
        // The true end can lie between frames: length 3, position 2 at time 10 and rate 2 end it
        // at 10.5, even if now is 10.6. A voice at rate 0 sitting at the end stops now, which
        // avoids a division by zero.
        StopRecording(voice, voice.rate > 0 ? voice.at + (length - voice.position) / voice.rate : now);
        return false;
    }
    voice.position = looping ? std::fmod(position, length) : position;
    voice.at = now;
    return true;
}

bool AudioSource::Advance(double now) {
    if (!paused_) {
        if (main_ && !AdvanceVoice(*main_, loop, now)) main_.reset();
        std::erase_if(one_shots_, [&](Voice& v) { return !AdvanceVoice(v, false, now); });
    }
    const bool any = main_ || !one_shots_.empty();
    if (!any && destroy_when_done_ && gameObject()) {
        // Cleared first so that a later Advance does not ask for the destruction again.
        destroy_when_done_ = false;
        Destroy(Ref<Object>(gameObject()));
    }
    return any;
}

void AudioSource::Play() {
    const double now = Now();
    // Unpausing also resumes the waiting one-shots, which Play leaves running.
    if (paused_) UnPause();
    if (main_) {
        StopRecording(*main_, now);
        main_.reset();
    }
    Ref<AudioClip> c = clip.get();
    if (!c) return;
    main_ = Voice{std::move(c), 0, now};
    Record(*main_, loop);
    AudioPlayback::Track(*this);
}

void AudioSource::StopAll() {
    const double now = Now();
    if (main_) StopRecording(*main_, now);
    for (Voice& v : one_shots_) StopRecording(v, now);
    main_.reset();
    one_shots_.clear();
    paused_ = false;
}

void AudioSource::Stop() {
    Advance(Now());  // a clip that ended earlier in game time ends there, not now
    StopAll();
}

void AudioSource::Pause() {
    if (paused_) return;
    const double now = Now();
    // Brings positions up to now before they freeze; with no voice left there is nothing to pause.
    if (!Advance(now)) return;
    paused_ = true;
    if (main_) StopRecording(*main_, now);
    for (Voice& v : one_shots_) StopRecording(v, now);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    const double now = Now();
    if (main_) {
        // Restarting the clock here keeps the pause out of the position: paused at 5 and resumed
        // at 8, a voice at 2 s goes on from 2 s.
        main_->at = now;
        Record(*main_, loop);
    }
    for (Voice& v : one_shots_) {
        v.at = now;
        Record(v, false);
    }
    AudioPlayback::Track(*this);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& one_shot, float volumeScale) {
    if (!one_shot) return;
    one_shots_.push_back(Voice{one_shot, 0, Now(), volumeScale});
    // On a paused source the clip waits with the others until UnPause.
    if (!paused_) Record(one_shots_.back(), false);
    AudioPlayback::Track(*this);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (!one_shots_.empty()) return true;
    if (!main_) return false;
    if (loop) return true;
    const AudioClip* c = main_->clip.get();
    // A clip past its end reads as stopped even before the next Advance removes the voice.
    return c && PositionAt(main_->position, main_->at, main_->rate, Now()) < c->length();
}

float AudioSource::time() const {
    if (!main_) return 0;
    const AudioClip* c = main_->clip.get();
    if (!c || paused_) return static_cast<float>(main_->position);
    const double p = PositionAt(main_->position, main_->at, main_->rate, Now());
    const double length = c->length();
    if (loop && length > 0) return static_cast<float>(std::fmod(p, length));
    return static_cast<float>(std::min(p, length));
}

void AudioSource::SetTime(float seconds) {
    const double now = Now();
    Advance(now);
    if (!main_) return;
    const double length = main_->clip ? main_->clip->length() : 0;
    if (!paused_) StopRecording(*main_, now);
    // 12 on a 10 s clip becomes 10, and NaN or infinity becomes 0, so the position stays within
    // the clip.
    main_->position = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, length);
    main_->at = now;
    if (!paused_) Record(*main_, loop);
}

Ref<AudioSource> AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, Vector3 position, float volume) {
    if (!clip) return {};
    Ref<SceneObject> object = SceneObject::Create("One shot audio");
    object->transform()->SetPosition(position);
    Ref<AudioSource> source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip.Set(clip);
    source->volume = volume;
    source->spatialBlend = 1;
    // Lets Advance destroy the object once its last voice has ended.
    source->destroy_when_done_ = true;
    source->Play();
    return source;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip.get()) Play();
}

void AudioSource::OnDisable() {
    StopAll();
}

void AudioSource::OnDestroy() {
    StopAll();
}

}  // namespace hollin::engine
