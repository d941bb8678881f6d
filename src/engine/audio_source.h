#pragma once
// The audio source component, as templates and scenes carry it.
//
// Only its settings are built so far: templates that hold an audio source load, save and clone with
// it. Playback (playing state, timing, volume changes taking effect) is NOT built yet; nothing here
// plays or measures sound. Main thread only.

#include <string>

#include "engine/asset.h"
#include "engine/asset_ref.h"
#include "engine/component.h"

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
};

}  // namespace hollin::engine
