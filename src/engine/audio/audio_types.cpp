/*
 * Registers the clip decoders by file extension, then the AudioSource component type, in one call
 * made at start-up registration.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_fields.h"
#include "engine/audio/clip_decoder.h"
#include "engine/scene/component_types.h"

namespace hollin::engine {

void RegisterAudioTypes() {
    RegisterClipDecoders();
    DefineComponent<AudioSource>("AudioSource").Fields().Register();
}

}  // namespace hollin::engine
