#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_decoder.h"
#include "engine/scene/component_types.h"

namespace hollin::engine {

void RegisterAudioTypes() {
    RegisterClipDecoders();
    DefineComponent<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("reverbZoneMix", &AudioSource::reverbZoneMix)
        .Field("priority", &AudioSource::priority)
        .Register();
}

}  // namespace hollin::engine
