#pragma once
// Registers the spatial area's component types with the type registry, so scenes and templates can
// carry them: cameras, colliders, rigid bodies and character controllers, renderers (sprites, meshes,
// particle systems, skinned meshes, lines, trails, text meshes), lights, animation, animators and
// particle systems (RegisterEngineTypes calls it).

namespace hollin::engine {

void RegisterSpatialTypes();

}  // namespace hollin::engine
