#pragma once
// Registers the component types of lights, rigid bodies, character controllers, capsule and mesh
// colliders, animation, animators, particle systems, skinned mesh, line and trail renderers and text
// meshes with their fields (RegisterEngineTypes calls it).

namespace hollin::engine {

void RegisterMoreComponentTypes();

}  // namespace hollin::engine
