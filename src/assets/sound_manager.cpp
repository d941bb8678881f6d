/*
 * Runs background music on one audio source and plays one-shot effects. PlayBacksound takes the
 * source from Music and a clip from LoadAudioClip, which fills the table through Add and reads it
 * through Get. Music and StopMusic do nothing without a source, so Start has to find one before
 * any music plays.
 */
#include "assets/sound_manager.h"

#include "engine/app/settings_store.h"
#include "engine/base/log.h"
#include "engine/bundles/resources.h"
#include "engine/scene/scene_object.h"
#include "script/util/util.h"

namespace hollin::assets {

using engine::AudioClip;
using engine::Ref;

SoundManager::~SoundManager() = default;

void SoundManager::Start() {
    // Without an object m_audio stays empty, and Music then reports the missing source.
    if (gameObject()) m_audio = gameObject()->GetComponent<engine::AudioSource>();
}

void SoundManager::Add(const std::string& key, Ref<AudioClip> value) {
    if (!value) return;
    // try_emplace leaves an existing entry alone. It gets a copy of value, so value is still
    // usable below when a dead clip is replaced.
    auto [it, inserted] = sounds.try_emplace(key, value);
    // A clip the engine destroyed (its bundle unloaded) counts as absent and is replaced.
    if (!inserted && !it->second) it->second = std::move(value);
}

Ref<AudioClip> SoundManager::Get(const std::string& key) const {
    const auto it = sounds.find(key);
    return it != sounds.end() && it->second ? it->second : Ref<AudioClip>();
}

Ref<AudioClip> SoundManager::LoadAudioClip(const std::string& path) {
    if (Ref<AudioClip> clip = Get(path)) return clip;
    Ref<AudioClip> clip = engine::Resources::Load<AudioClip>(path);
    Add(path, clip);
    return clip;
}

bool SoundManager::CanPlayBackSound() const {
    return engine::SettingsStore::GetInt(kBackSoundKey, 1) == 1;
}

bool SoundManager::CanPlaySoundEffect() const {
    return engine::SettingsStore::GetInt(kSoundEffectKey, 1) == 1;
}

engine::AudioSource* SoundManager::Music() {
    if (engine::AudioSource* source = m_audio.get()) return source;
    // The flag keeps repeated music calls from filling the log with the same warning.
    if (!warned_no_source_) {
        warned_no_source_ = true;
        engine::Log::Warning(
            "SoundManager: the framework root object has no audio source; music cannot play");
    }
    return nullptr;
}

void SoundManager::StopMusic() {
    engine::AudioSource* source = Music();
    if (!source) return;
    source->Stop();
    // Clearing the clip also makes the next PlayBacksound see nothing as current, so the same name
    // starts again.
    source->clip.Set({});
    script::Util::ClearMemory();
}

void SoundManager::PlayBacksound(const std::string& name, bool canPlay) {
    engine::AudioSource* source = Music();
    if (!source) return;
    const Ref<AudioClip> current = source->clip.get();
    // The clip's name is searched for inside the path: a playing clip "theme" matches the name
    // "sounds/theme", so the music is not restarted.
    if (current && name.find(current->Name()) != std::string::npos) {
        if (!canPlay) StopMusic();
        return;
    }
    if (!canPlay) {
        StopMusic();
        return;
    }
    source->loop = true;
    source->clip.Set(LoadAudioClip(name));
    source->Play();
}

void SoundManager::Play(const Ref<AudioClip>& clip, engine::Vector3 position) {
    if (CanPlaySoundEffect()) engine::AudioSource::PlayClipAtPoint(clip, position);
}

}  // namespace hollin::assets
