#pragma once
// The audio source component: plays clips in game time.
//
// A source has one main clip (Play, Stop, Pause, UnPause, `time`) and any number of one-shot clips
// (PlayOneShot) sounding over it. Playback runs on the game clock (Time::time(), scaled): a clip
// started at game time t plays until t + length / pitch unless it loops, and `isPlaying` is true from
// Play until then. Pitch is the playback speed (below 0 counts as 0, which holds the clip where it
// is). Enabling a source with playOnAwake plays its clip; disabling or destroying it stops everything.
//
// Nothing is heard: headless, a source only keeps time. When the run records a mix (audio_mix.h),
// every stretch a voice sounds, with its clip position, speed and gain (volume x one-shot scale, 0
// when muted), is noted; changes of volume, pitch, loop or mute take effect at the next frame, as
// a mixer that reads its sources once per frame would hear them. Positions are kept but nothing is
// panned: a positional source mixes like a flat one. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math.h"
#include "engine/bundles/asset_ref.h"
#include "engine/scene/component.h"

namespace hollin::engine {

class AudioSource : public Component {
  public:
    std::string TypeName() const override { return "AudioSource"; }

    // Settings, read by the component type registry under these names.
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    /// 0 = two-dimensional, 1 = fully positional.
    float spatialBlend = 0;
    float reverbZoneMix = 1;
    int priority = 128;

    /// Plays `clip` from its start (again, if it was playing). Without a clip it only stops the main clip.
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Holds every voice where it is; isPlaying is false until UnPause.
    void Pause();
    void UnPause();
    /// Plays `clip` once over whatever plays, at volume x `volumeScale`. Stop ends it too.
    void PlayOneShot(const Ref<AudioClip>& one_shot, float volumeScale = 1);

    /// True while a voice sounds: the main clip (until its end unless looping) or a one-shot.
    bool isPlaying() const;
    /// Seconds into the main clip (0 when none plays).
    float time() const;
    /// Moves the main clip to `seconds` (clamped into the clip); nothing when none plays.
    void SetTime(float seconds);

    /// Plays `clip` once at `position` on a new object, "One shot audio", that destroys itself when
    /// the clip ends. Returns its source (empty, and nothing made, without a clip).
    static Ref<AudioSource> PlayClipAtPoint(const Ref<AudioClip>& clip, Vector3 position, float volume = 1);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioPlayback;

    struct Voice {
        Ref<AudioClip> clip;
        double position = 0;  // clip seconds at game time `at`
        double at = 0;
        float volume_scale = 1;
        // What the mix recorder last noted for this voice (audio_mix.h); -1 while nothing is recorded.
        int segment = -1;
        double rate = 1;
        float gain = 1;
        bool looping = false;
    };

    /// Moves every voice to game time `now`, ending those whose clips ran out. Returns whether any is left.
    bool Advance(double now);
    /// Advances one voice; false when it has ended (its recorded stretch closed at the exact end).
    bool AdvanceVoice(Voice& voice, bool looping, double now);
    double Rate() const;
    float Gain(const Voice& voice) const;
    /// Starts (or restarts) recording a voice from where it is, with the source's current settings.
    void Record(Voice& voice, bool looping);
    void StopRecording(Voice& voice, double at);
    void StopAll();

    std::optional<Voice> main_;
    std::vector<Voice> one_shots_;
    bool paused_ = false;
    bool destroy_when_done_ = false;
};

}  // namespace hollin::engine
