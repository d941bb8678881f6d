#pragma once
// The sound manager, registered as "SoundManager" (core::ManagerName::Sound): the background music on
// the framework root object's audio source, a table of clips loaded from the application's built-in
// resources (engine/bundles/resources.h) by path, and one-shot sound effects at a position.
//
// Two stored settings (the engine's settings store, read as integers, 1 when absent) switch music
// and effects: "Hollin_BackSound" and "Hollin_SoundEffect"; any value but 1 is off. The manager only
// reads them. PlayBacksound does not consult its switch (callers pass CanPlayBackSound() or their own
// decision); Play does. Main thread only.

#include <string>
#include <unordered_map>

#include "core/manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/asset.h"
#include "engine/base/math.h"

namespace hollin::assets {

class SoundManager : public core::Manager {
  public:
    static constexpr const char* kBackSoundKey = "Hollin_BackSound";
    static constexpr const char* kSoundEffectKey = "Hollin_SoundEffect";

    ~SoundManager() override;

    /// The music source: the audio source on this manager's object, looked up when the manager starts.
    engine::Ref<engine::AudioSource> m_audio;
    /// Clips by resource path. Only grows.
    std::unordered_map<std::string, engine::Ref<engine::AudioClip>> sounds;

    /// The table's clip for `path`, else the built-in resource at `path` (stored when found); empty
    /// when there is none, so a missing clip is looked for again next time. The path is used as given.
    engine::Ref<engine::AudioClip> LoadAudioClip(const std::string& path);
    bool CanPlayBackSound() const;
    /// With a clip playing whose name `name` contains, true leaves it playing and false stops it; with
    /// another clip or none, true loops the clip at `name` from its start and false stops the music.
    /// Stopping clears the source's clip and frees memory.
    void PlayBacksound(const std::string& name, bool canPlay);
    bool CanPlaySoundEffect() const;
    /// Plays `clip` once at `position` when sound effects are on.
    void Play(const engine::Ref<engine::AudioClip>& clip, engine::Vector3 position);
    /// Stores `value` under `key` unless the key holds a live clip already or `value` is empty.
    void Add(const std::string& key, engine::Ref<engine::AudioClip> value);
    /// The live clip under `key`, or empty.
    engine::Ref<engine::AudioClip> Get(const std::string& key) const;

  protected:
    void Start() override;

  private:
    /// The music source, or empty with one warning per manager when the object carries none.
    engine::AudioSource* Music();
    void StopMusic();

    bool warned_no_source_ = false;
};

}  // namespace hollin::assets
