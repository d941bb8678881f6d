/*
 * Runs the play, pause and stop states and two clocks: time_ wraps or holds at the duration, while
 * elapsed_ keeps growing until a stop.
 */
#include "engine/spatial/particle_system.h"

#include <cmath>

#include "engine/base/time.h"

namespace hollin::engine {

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = elapsed_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = paused_ = false;
    time_ = elapsed_ = 0;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!isPlaying()) return;
    const float step = Time::deltaTime() * playbackSpeed;
    elapsed_ += step;
    time_ += step;
    if (loop) {
        if (duration > 0) time_ = std::fmod(time_, duration);
    } else if (elapsed_ >= startDelay + duration + startLifetime) {
        Stop();
    } else if (time_ > duration) {
        time_ = duration;
    }
}

}  // namespace hollin::engine
