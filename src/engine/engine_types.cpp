/*
 * Registers the spatial component types, then the audio ones, through each module's own function.
 */
#include "engine/engine_types.h"

#include "engine/audio/audio_types.h"
#include "engine/spatial/spatial_types.h"

namespace hollin::engine {

void RegisterEngineTypes() {
    RegisterSpatialTypes();
    RegisterAudioTypes();
}

}  // namespace hollin::engine
