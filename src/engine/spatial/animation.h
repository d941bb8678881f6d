#pragma once
// Legacy animation: clips played by name on an Animation component, each through its AnimationState.
//
// The timing is real: a playing state's time advances by the frame's delta time times its speed, once per
// frame in Update. A clip that plays once (wrap mode Default or Once) stops at its end and rewinds; Loop
// wraps around; PingPong and ClampForever keep playing past the end, their time growing. What a clip would
// animate is not here: a clip has a name, a length, a frame rate and a wrap mode but no curves, so nothing is
// sampled (a data holder in that respect). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/scene/component.h"

namespace hollin::engine {

enum class WrapMode : std::int32_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
enum class PlayMode : std::int32_t { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode : std::int32_t { CompleteOthers = 0, PlayNow = 2 };

class AnimationClip : public Asset {
  public:
    explicit AnimationClip(std::string name = "New Animation") : Asset(std::move(name)) {}
    /// Seconds.
    float length = 1;
    float frameRate = 30;
    WrapMode wrapMode = WrapMode::Default;
    bool legacy = true;
};

class AnimationState : public Object {
  public:
    AnimationState(std::string name, Ref<AnimationClip> clip) : clip_(std::move(clip)) {
        SetName(std::move(name));
    }

    const Ref<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0; }
    /// Where in the clip it is, from 0 to 1 (beyond 1 while a PingPong or ClampForever clip runs on).
    float normalizedTime() const;
    void SetNormalizedTime(float t) { time = t * length(); }

    float time = 0;
    float speed = 1;
    float weight = 0;
    int layer = 0;
    /// Whether it is playing.
    bool enabled = false;
    /// Default takes the clip's, then the component's.
    WrapMode wrapMode = WrapMode::Default;

  private:
    Ref<AnimationClip> clip_;
};

class Animation : public Component {
  public:
    std::string TypeName() const override { return "Animation"; }

    /// The clip Play() without a name plays.
    Ref<AnimationClip> clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    /// Adds (or replaces) the state `name` for `clip`.
    void AddClip(const Ref<AnimationClip>& clip, const std::string& name);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    /// The state of that name, or empty.
    Ref<AnimationState> State(const std::string& name) const;

    /// Plays the default clip; false when there is none.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    /// Plays the state from its start; the others stop (all, or those of its layer). False when unknown.
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    /// Plays at once (no blending here).
    bool CrossFade(const std::string& name) { return Play(name); }
    /// Plays after the playing states of its layer end (CompleteOthers), or now.
    bool PlayQueued(const std::string& name, QueueMode mode = QueueMode::CompleteOthers);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

  protected:
    void Start() override;
    void Update() override;

  private:
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void StartState(AnimationState& s, PlayMode mode);

    std::vector<Ref<AnimationState>> states_;
    std::vector<std::string> queued_;
};

}  // namespace hollin::engine
