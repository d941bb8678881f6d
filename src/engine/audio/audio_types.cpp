#include "engine/audio/audio_types.h"

#include "engine/audio/audio_fields.h"
#include "engine/scene/component_types.h"

namespace hollin::engine {

void RegisterAudioTypes() {
    DefineComponent<AudioSource>("AudioSource").Fields().Register();
}

}  // namespace hollin::engine
