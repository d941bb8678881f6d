#include "engine/spatial/spatial_types.h"

#include "engine/scene/component_types.h"
#include "engine/spatial/animation.h"
#include "engine/spatial/animator.h"
#include "engine/spatial/bodies.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/collider_shapes.h"
#include "engine/spatial/light.h"
#include "engine/spatial/line_renderers.h"
#include "engine/spatial/particle_system.h"
#include "engine/spatial/physics.h"
#include "engine/spatial/renderer.h"

namespace hollin::engine {

namespace {
/// A renderer type: its sorting layer and order first, then its own fields.
template <class T>
DefineComponent<T> RendererType(std::string name, std::string Renderer::*layer, int Renderer::*order) {
    DefineComponent<T> d(std::move(name));
    d.template Field<std::string>("sortingLayerName", layer).template Field<int>("sortingOrder", order);
    return d;
}
}  // namespace

void RegisterSpatialTypes() {
    DefineComponent<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("viewportPosition", &Camera::viewportPosition)
        .Field("viewportSize", &Camera::viewportSize)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Register();
    DefineComponent<BoxCollider>("BoxCollider")
        .Field<Vector3>("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Register();
    DefineComponent<SphereCollider>("SphereCollider")
        .Field<Vector3>("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .Register();
    const auto layer = &Renderer::sortingLayerName_;
    const auto order = &Renderer::sortingOrder_;
    RendererType<SpriteRenderer>("SpriteRenderer", layer, order)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Register();
    RendererType<MeshRenderer>("MeshRenderer", layer, order).Register();
    RendererType<ParticleSystemRenderer>("ParticleSystemRenderer", layer, order).Register();
    DefineComponent<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("cullingMask", &Light::cullingMask)
        .Register();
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
