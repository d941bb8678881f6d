/*
 * Describes a dozen component types as tables that pair a field name with a pointer to the member
 * holding it. Each table is one chained expression on a temporary builder: name the type, add its
 * fields, then call Register(). The three renderer types start from a shared helper that puts in
 * the sorting fields before their own. The name strings are independent of the C++ identifiers, so
 * renaming a member leaves its field name as it was.
 */
#include "engine/more_component_types.h"

#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/bodies.h"
#include "engine/collider_shapes.h"
#include "engine/component_types.h"
#include "engine/light.h"
#include "engine/line_renderers.h"
#include "engine/particle_system.h"

namespace hollin::engine {

namespace {
/// A renderer type: its sorting layer and order first, as for the engine's other renderers.
template <class T>
DefineComponent<T> RendererType(std::string name, std::string Renderer::*layer, int Renderer::*order) {
    // Handed back without Register(), so the caller can add the type's own fields and must end the
    // chain with that call itself.
    DefineComponent<T> d(std::move(name));
    // Both pointers are typed on Renderer rather than T. A pointer to a base member converts
    // implicitly to one of a derived class, but template deduction does not consider that
    // conversion, so the value types are written out. The template keyword is needed because the
    // type of d depends on T.
    d.template Field<std::string>("sortingLayerName", layer).template Field<int>("sortingOrder", order);
    return d;
}
}  // namespace

void RegisterMoreComponentTypes() {
    // C++ checks access to a member where the pointer to it is formed, not where it is used, so
    // RendererType needs no access of its own to these Renderer members.
    const auto layer = &Renderer::sortingLayerName_;
    const auto order = &Renderer::sortingOrder_;
    DefineComponent<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("cullingMask", &Light::cullingMask)
        .Register();
    // Velocity and angular velocity are listed beside the settings, so this table covers the
    // body's current motion as well as its configuration.
    DefineComponent<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Register();
    DefineComponent<CapsuleCollider>("CapsuleCollider")
        .Field<Vector3>("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction)
        .Register();
    DefineComponent<CharacterController>("CharacterController")
        .Field<Vector3>("center", &CharacterController::center)
        .Field<float>("radius", &CharacterController::radius)
        .Field<float>("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Register();
    DefineComponent<MeshCollider>("MeshCollider")
        .Field<Vector3>("center", &MeshCollider::center)
        .Field("sharedMesh", &MeshCollider::sharedMesh)
        .Field("convex", &MeshCollider::convex)
        .Register();
    DefineComponent<Animation>("Animation")
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Register();
    DefineComponent<Animator>("Animator")
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Register();
    // These are all the public data members of ParticleSystem, so a new setting there needs a line
    // here as well. Its playing and paused flags and its clocks are private and have no field;
    // Play(), Pause() and Stop() change them.
    DefineComponent<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("playbackSpeed", &ParticleSystem::playbackSpeed)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Register();
    RendererType<SkinnedMeshRenderer>("SkinnedMeshRenderer", layer, order)
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
        .Register();
    RendererType<LineRenderer>("LineRenderer", layer, order)
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Register();
    RendererType<TrailRenderer>("TrailRenderer", layer, order)
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Register();
    // Built with DefineComponent directly, so unlike the three types above it gets no sorting
    // fields here.
    DefineComponent<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("color", &TextMesh::color)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Register();
}

}  // namespace hollin::engine
