#pragma once
// Registers the engine's own component types (cameras, colliders, renderers, audio sources) with the type
// registry, so scenes and templates can carry them. The player calls it once at start; calling it again is
// harmless.

namespace hollin::engine {

void RegisterEngineTypes();

}  // namespace hollin::engine
