#pragma once
// Rigid bodies and character controllers.
//
// There is no physics simulation here: a rigid body keeps its mass, drag, velocity and flags for scripts
// and documents, and nothing moves it (a data holder). A character controller is a capsule collider, so ray
// casts hit it, and Move moves its object by the motion given, without colliding with anything: it never
// reports a collision and is never grounded. Main thread only.

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/spatial/collider_shapes.h"

namespace hollin::engine {

class Rigidbody : public Component {
  public:
    std::string TypeName() const override { return "Rigidbody"; }

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity{};
    Vector3 angularVelocity{};
};

/// What Move reports it touched: always nothing here.
enum class CollisionFlags : std::int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

class CharacterController : public CapsuleCollider {
  public:
    std::string TypeName() const override { return "CharacterController"; }

    float slopeLimit = 45;
    float stepOffset = 0.3f;

    /// Moves the object by `motion` in world space; returns CollisionFlags::None.
    CollisionFlags Move(Vector3 motion);
    /// Moves by `speed` for this frame's delta time, ignoring its y; returns whether it is grounded (false).
    bool SimpleMove(Vector3 speed);
    bool isGrounded() const { return false; }
};

}  // namespace hollin::engine
