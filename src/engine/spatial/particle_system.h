#pragma once
// Particle systems. Their timing is real: a playing system's time advances with the frame's delta time
// times playbackSpeed; one that does not loop plays for its duration plus its particles' lifetime and then
// stops by itself. No particle is emitted or drawn here (particleCount is always 0): the emission settings
// are kept for scripts and documents only. playOnAwake starts it when it is enabled. Main thread only.

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace hollin::engine {

class ParticleSystem : public Component {
  public:
    std::string TypeName() const override { return "ParticleSystem"; }

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float playbackSpeed = 1;
    int maxParticles = 1000;
    /// Emission: whether the system would emit, and how many particles a second.
    bool emissionEnabled = true;
    float emissionRate = 10;

    void Play();
    void Stop();
    void Pause();
    void Clear() {}
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_; }
    /// Seconds since Play, within the current loop.
    float time() const { return time_; }
    int particleCount() const { return 0; }

  protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    float elapsed_ = 0;  // since Play, for the stop of a system that does not loop
};

}  // namespace hollin::engine
