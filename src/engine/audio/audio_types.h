#pragma once
// Registers the audio area's component types (the audio source) with the type registry, so scenes and
// templates can carry them (RegisterEngineTypes calls it).

namespace hollin::engine {

void RegisterAudioTypes();

}  // namespace hollin::engine
