/*
 * Describes component fields as compile-time data. Each ComponentFields specialisation returns a
 * tuple of entries that pair a name with a member pointer, and an entry may also carry a note that
 * keeps it from scripts or a setter for scripts to use. Where a component extends a class that has
 * its own list, a Base alias names that class and the inherited fields are not repeated. The
 * compiler checks the member pointers but not the name strings, so a misspelt name still builds.
 */
#pragma once
// The field lists of the spatial components (see scene/field_list.h): cameras, colliders, lights,
// renderers, particles and animation, each field once for the type registry (spatial_types.cpp) and
// the script faces. Main thread only.

#include <tuple>

#include "engine/scene/field_list.h"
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

// The two viewport fields stay in the list although scripts do not get them; the text given to
// NotForScripts records the reason.
template <>
struct ComponentFields<Camera> {
    using C = Camera;
    // A tuple is used because the members differ in type, which an array of entries could not
    // hold.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("orthographic", &C::orthographic),
                          DeclareField("fieldOfView", &C::fieldOfView),
                          DeclareField("orthographicSize", &C::orthographicSize),
                          DeclareField("nearClipPlane", &C::nearClipPlane),
                          DeclareField("farClipPlane", &C::farClipPlane),
                          DeclareField("viewportPosition", &C::viewportPosition)
                              .NotForScripts("scripts read the viewport in pixels, as pixelRect"),
                          DeclareField("viewportSize", &C::viewportSize)
                              .NotForScripts("scripts read the viewport in pixels, as pixelRect"),
                          DeclareField("clearFlags", &C::clearFlags),
                          DeclareField("backgroundColor", &C::backgroundColor),
                          DeclareField("depth", &C::depth),
                          DeclareField("cullingMask", &C::cullingMask)};
    }
};

// ---- Colliders and bodies ----

template <>
struct ComponentFields<Collider> {
    // The one field that the collider lists below share; they reach it through Base.
    static constexpr auto Fields() { return std::tuple{DeclareField("center", &Collider::center)}; }
};

// Lists the size alone, since center belongs to Collider's list.
template <>
struct ComponentFields<BoxCollider> {
    using Base = Collider;
    static constexpr auto Fields() { return std::tuple{DeclareField("size", &BoxCollider::size)}; }
};

template <>
struct ComponentFields<SphereCollider> {
    using Base = Collider;
    // The value is listed as set, sign included; SphereCollider::Intersect takes its absolute
    // value and scales it, so -0.5 under a uniform scale of 2 acts as a radius of 1.
    static constexpr auto Fields() { return std::tuple{DeclareField("radius", &SphereCollider::radius)}; }
};

template <>
struct ComponentFields<CapsuleCollider> {
    using Base = Collider;
    using C = CapsuleCollider;
    // The direction is a plain int with no range check here. CapsuleCollider::Intersect reads a
    // value outside 0 to 2 as 1, so a stored 7 acts as the y axis.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("radius", &C::radius), DeclareField("height", &C::height),
                          DeclareField("direction", &C::direction)};
    }
};

/// A character controller is built as a capsule, but its capsule always stands upright: it has the
/// capsule's size and no direction of its own.
template <>
struct ComponentFields<CharacterController> {
    using Base = Collider;
    using C = CharacterController;
    // Base is Collider and not CapsuleCollider, whose list would bring direction along; radius and
    // height therefore have to be listed again here.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("radius", &C::radius), DeclareField("height", &C::height),
                          DeclareField("slopeLimit", &C::slopeLimit),
                          DeclareField("stepOffset", &C::stepOffset)};
    }
};

// Neither field affects ray casts, because MeshCollider::Intersect returns empty whatever they
// hold.
template <>
struct ComponentFields<MeshCollider> {
    using Base = Collider;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("sharedMesh", &MeshCollider::sharedMesh),
                          DeclareField("convex", &MeshCollider::convex)};
    }
};

// There is no Base alias here, so these entries are the whole list for a body.
template <>
struct ComponentFields<Rigidbody> {
    using C = Rigidbody;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("mass", &C::mass),
                          DeclareField("drag", &C::drag),
                          DeclareField("angularDrag", &C::angularDrag),
                          DeclareField("useGravity", &C::useGravity),
                          DeclareField("isKinematic", &C::isKinematic),
                          DeclareField("velocity", &C::velocity),
                          DeclareField("angularVelocity", &C::angularVelocity)};
    }
};

template <>
struct ComponentFields<Light> {
    using C = Light;
    // The entries mix two enums, a colour, floats and a 64-bit mask, whose default of -1 has every
    // bit set.
    static constexpr auto Fields() {
        return std::tuple{DeclareField("type", &C::type),
                          DeclareField("color", &C::color),
                          DeclareField("intensity", &C::intensity),
                          DeclareField("range", &C::range),
                          DeclareField("spotAngle", &C::spotAngle),
                          DeclareField("shadows", &C::shadows),
                          DeclareField("cullingMask", &C::cullingMask)};
    }
};

// ---- Renderers ----

/// Every renderer: the sorting layer and order, which scripts set through the re-sorting setters.
template <>
struct ComponentFields<Renderer> {
    using C = Renderer;
    // The member pointers name private fields, which compiles because Renderer befriends this
    // specialisation. The setters keep the rules for script writes: an order of 40000 becomes
    // 32767 and an unknown layer name becomes "Default". A write straight through the pointers
    // would skip both.
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("sortingLayerName", &C::sortingLayerName_).ScriptSetter(&C::SetSortingLayerName),
            DeclareField("sortingOrder", &C::sortingOrder_).ScriptSetter(&C::SetSortingOrder)};
    }
};

// The layer and order come from Renderer's list through Base, which leaves the sprite and its
// tint.
template <>
struct ComponentFields<SpriteRenderer> {
    using Base = Renderer;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("sprite", &SpriteRenderer::sprite),
                          DeclareField("color", &SpriteRenderer::color)};
    }
};

// The mesh is held by name in a string, as in MeshCollider.
template <>
struct ComponentFields<SkinnedMeshRenderer> {
    using Base = Renderer;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("sharedMesh", &SkinnedMeshRenderer::sharedMesh),
                          DeclareField("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)};
    }
};

template <>
struct ComponentFields<LineRenderer> {
    using Base = Renderer;
    using C = LineRenderer;
    // Keeping the whole vector from scripts leaves the checked methods as their way in: with 3
    // points, SetPosition at index 3 throws instead of writing past the end.
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("positions", &C::positions)
                .NotForScripts(
                    "scripts reach the points through positionCount, SetPosition(s) and GetPosition(s)"),
            DeclareField("startWidth", &C::startWidth),
            DeclareField("endWidth", &C::endWidth),
            DeclareField("startColor", &C::startColor),
            DeclareField("endColor", &C::endColor),
            DeclareField("useWorldSpace", &C::useWorldSpace),
            DeclareField("loop", &C::loop)};
    }
};

// Here time is a setting, the seconds a point lasts, unlike ParticleSystem::time(), which reads a
// running clock.
template <>
struct ComponentFields<TrailRenderer> {
    using Base = Renderer;
    using C = TrailRenderer;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("time", &C::time), DeclareField("startWidth", &C::startWidth),
                          DeclareField("endWidth", &C::endWidth),
                          DeclareField("minVertexDistance", &C::minVertexDistance),
                          DeclareField("emitting", &C::emitting)};
    }
};

// TextMesh derives from Component and not from Renderer, so it has no Base alias and no sorting
// layer or order among its fields.
template <>
struct ComponentFields<TextMesh> {
    using C = TextMesh;
    static constexpr auto Fields() {
        return std::tuple{DeclareField("text", &C::text),
                          DeclareField("fontSize", &C::fontSize),
                          DeclareField("characterSize", &C::characterSize),
                          DeclareField("color", &C::color),
                          DeclareField("anchor", &C::anchor),
                          DeclareField("alignment", &C::alignment)};
    }
};

// ---- Particles and animation ----

/// The system's main settings are also its `main` module's for scripts, where playbackSpeed is
/// simulationSpeed; its emission settings are only its `emission` module's.
template <>
struct ComponentFields<ParticleSystem> {
    using C = ParticleSystem;
    // The play and pause flags and both clocks are not listed, so a system rebuilt from these
    // fields begins stopped and starts through playOnAwake when enabled. With loop off,
    // startDelay, duration and startLifetime add up to the stopping time, and playbackSpeed
    // divides it: the default 10 seconds take 5 at speed 2.
    static constexpr auto Fields() {
        return std::tuple{
            DeclareField("duration", &C::duration),
            DeclareField("loop", &C::loop),
            DeclareField("playOnAwake", &C::playOnAwake),
            DeclareField("startDelay", &C::startDelay),
            DeclareField("startLifetime", &C::startLifetime),
            DeclareField("startSpeed", &C::startSpeed),
            DeclareField("startSize", &C::startSize),
            DeclareField("startColor", &C::startColor),
            DeclareField("playbackSpeed", &C::playbackSpeed),
            DeclareField("maxParticles", &C::maxParticles),
            DeclareField("emissionEnabled", &C::emissionEnabled)
                .NotForScripts("scripts reach it through the emission module, as emission.enabled"),
            DeclareField("emissionRate", &C::emissionRate)
                .NotForScripts("scripts reach it through the emission module, as emission.rateOverTime")};
    }
};

// The list covers two settings and says nothing of playback state.
template <>
struct ComponentFields<Animation> {
    static constexpr auto Fields() {
        return std::tuple{DeclareField("playAutomatically", &Animation::playAutomatically),
                          DeclareField("wrapMode", &Animation::wrapMode)};
    }
};

// As with the other specialisations, this one must be declared before any code that would
// instantiate ComponentFields for the type, so users of the list need this header first.
template <>
struct ComponentFields<Animator> {
    static constexpr auto Fields() {
        return std::tuple{DeclareField("speed", &Animator::speed),
                          DeclareField("applyRootMotion", &Animator::applyRootMotion)};
    }
};

}  // namespace hollin::engine
