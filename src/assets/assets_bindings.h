#pragma once
// The script faces of the asset managers: the classes "ResourceManager" and "SoundManager" of the
// module "Hollin".

namespace hollin::binding {
class ClassRegistry;
}

namespace hollin::assets {

/// Registers ResourceManager (derived from Manager) in the module the registration pass has open.
void RegisterResourceManagerBindings(binding::ClassRegistry& registry);
/// Registers SoundManager (derived from Manager): LoadAudioClip, CanPlayBackSound, PlayBacksound,
/// CanPlaySoundEffect and Play(clip, position).
void RegisterSoundManagerBindings(binding::ClassRegistry& registry);

}  // namespace hollin::assets
