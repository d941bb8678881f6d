/*
 * Binds each spatial component class to a registered name and a field list, so that the registry
 * can build and fill it. Every line is one chain: DefineComponent starts a definition under the
 * given string, Fields adds the fields and Register closes it. A new spatial type needs its own
 * line here as well as its fields in the header named below.
 */
#include "engine/spatial/spatial_types.h"

#include "engine/scene/component_types.h"
#include "engine/spatial/spatial_fields.h"

namespace hollin::engine {

// The fields are declared in spatial_fields.h, once for templates and scripts.
void RegisterSpatialTypes() {
    DefineComponent<Camera>("Camera").Fields().Register();
    DefineComponent<BoxCollider>("BoxCollider").Fields().Register();
    DefineComponent<SphereCollider>("SphereCollider").Fields().Register();
    DefineComponent<SpriteRenderer>("SpriteRenderer").Fields().Register();
    // The other lines leave the type argument of Fields out; this one and the next name Renderer,
    // whose fields both types carry.
    DefineComponent<MeshRenderer>("MeshRenderer").Fields<Renderer>().Register();
    DefineComponent<ParticleSystemRenderer>("ParticleSystemRenderer").Fields<Renderer>().Register();
    DefineComponent<Light>("Light").Fields().Register();
    DefineComponent<Rigidbody>("Rigidbody").Fields().Register();
    DefineComponent<CapsuleCollider>("CapsuleCollider").Fields().Register();
    DefineComponent<CharacterController>("CharacterController").Fields().Register();
    DefineComponent<MeshCollider>("MeshCollider").Fields().Register();
    DefineComponent<Animation>("Animation").Fields().Register();
    DefineComponent<Animator>("Animator").Fields().Register();
    DefineComponent<ParticleSystem>("ParticleSystem").Fields().Register();
    DefineComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer").Fields().Register();
    DefineComponent<LineRenderer>("LineRenderer").Fields().Register();
    DefineComponent<TrailRenderer>("TrailRenderer").Fields().Register();
    DefineComponent<TextMesh>("TextMesh").Fields().Register();
}

}  // namespace hollin::engine
