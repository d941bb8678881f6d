/*
 * Casts rays against capsules and moves character controllers. The capsule test reduces the scaled
 * shape to a segment and one world radius, then tries the cylinder's side before a sphere at
 * either end. Its results are distances because the ray direction is a unit vector, as
 * Physics::Raycast makes it.
 */
#include "engine/spatial/collider_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "engine/spatial/bodies.h"

namespace hollin::engine {

namespace {

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// The entry distance of a unit ray into a sphere, or empty (a miss, or the origin inside or behind).
std::optional<float> SphereEntry(Vector3 origin, Vector3 dir, Vector3 centre, float r) {
    const Vector3 oc = origin - centre;
    const float b = Dot(oc, dir);
    const float c = Dot(oc, oc) - r * r;
    if (c <= 0) return std::nullopt;
    const float h = b * b - c;
    if (h < 0) return std::nullopt;
    const float t = -b - std::sqrt(h);
    if (t < 0) return std::nullopt;
    return t;
}

/// The distance from `p` to the segment a-b.
float SegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = Dot(ab, ab);
    // The clamp keeps the nearest point between a and b; a zero-length segment takes t as 0, which
    // avoids dividing by zero.
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Magnitude();
}

}  // namespace

std::optional<float> CapsuleCollider::Intersect(const Ray& ray) const {
    const Transform* t = transform();
    if (!t) return std::nullopt;
    const Vector3 s = t->lossyScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) return std::nullopt;
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const float r = std::fabs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The height includes the caps, so r comes off: height 2 and radius 0.5 at scale 1 leave 0.5
    // each way. A capsule too short for its caps gets 0 and is tested as a sphere.
    const float half = std::max(0.0f, std::fabs(height) * 0.5f * scale[axis] - r);
    Vector3 local_axis{};
    (axis == 0 ? local_axis.x : axis == 1 ? local_axis.y : local_axis.z) = 1;
    const Vector3 centre = t->TransformPoint(center);
    const Vector3 along = (t->rotation() * local_axis) * half;
    const Vector3 a = centre - along, b = centre + along;
    if (SegmentDistance(ray.origin, a, b) <= r) return std::nullopt;  // the origin is inside

    // The cylinder's side first, then the caps.
    const Vector3 ba = b - a, oa = ray.origin - a;
    const float baba = Dot(ba, ba);
    if (baba > 0) {
        const float bard = Dot(ba, ray.direction), baoa = Dot(ba, oa), rdoa = Dot(ray.direction, oa);
        // This reaches 0 when the ray runs along the axis; the side is then skipped and the caps
        // decide.
        const float qa = baba - bard * bard;
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * Dot(oa, oa) - baoa * baoa - r * r * baba;
        const float h = qb * qb - qa * qc;
        if (qa > 0 && h >= 0) {
            const float x = (-qb - std::sqrt(h)) / qa;
            const float y = baoa + x * bard;
            // y runs from 0 at a to baba at b, so a hit outside that range is past the side and
            // left to the caps.
            if (x >= 0 && y > 0 && y < baba) return x;
        }
    }
    const auto ca = SphereEntry(ray.origin, ray.direction, a, r);
    const auto cb = SphereEntry(ray.origin, ray.direction, b, r);
    if (ca && cb) return std::min(*ca, *cb);
    return ca ? ca : cb;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (Transform* t = transform()) t->SetPosition(t->position() + motion);
    return CollisionFlags::None;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    // The y speed is dropped: an x speed of 3 over a 0.02 s frame moves 0.06.
    Move(Vector3{speed.x, 0, speed.z} * Time::deltaTime());
    return isGrounded();
}

}  // namespace hollin::engine
