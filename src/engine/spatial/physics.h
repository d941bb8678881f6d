#pragma once
// Colliders and ray casts.
//
// A collider gives its scene object a shape for ray casts: a box or a sphere around `center`, in the
// object's local space, so the object's position, rotation and scale all apply (a sphere takes the
// largest of the three scale factors as its radius scale). An object with a zero scale factor has no
// volume and is never hit. Ray casts see a collider while it is active and enabled on a live object;
// a destroyed one is gone. A ray that starts inside a collider does not hit that collider.
// Main thread only.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/spatial/camera.h"

namespace hollin::engine {

class Collider : public Component {
  public:
    /// The shape's centre in the object's local space.
    Vector3 center{};

    /// The distance along `ray` (whose direction is a unit vector) at which it enters this shape, or
    /// empty when it misses, starts inside, or the object has no volume.
    virtual std::optional<float> Intersect(const Ray& ray) const = 0;
};

class BoxCollider : public Collider {
  public:
    std::string TypeName() const override { return "BoxCollider"; }
    /// The box's edge lengths in local space (their signs are ignored).
    Vector3 size{1, 1, 1};
    std::optional<float> Intersect(const Ray& ray) const override;
};

class SphereCollider : public Collider {
  public:
    std::string TypeName() const override { return "SphereCollider"; }
    /// In local units (its sign is ignored).
    float radius = 0.5f;
    std::optional<float> Intersect(const Ray& ray) const override;
};

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    /// From the ray's origin to `point`.
    float distance = 0;

    // Scripts receive a hit as a table of these fields.
    static constexpr auto kFieldRecord =
        std::make_tuple(std::pair{"collider", &RaycastHit::collider}, std::pair{"point", &RaycastHit::point},
                        std::pair{"distance", &RaycastHit::distance});
};

class Physics {
  public:
    /// The nearest hit, within maxDistance of the origin (inclusive), of the colliders whose objects lie
    /// on a layer in `layer_mask`; empty when nothing is hit. Equally near hits go to the collider met
    /// first in scene order. The direction need not be a unit vector; a zero direction hits nothing, as
    /// does a negative or NaN maxDistance.
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float max_distance = std::numeric_limits<float>::infinity(),
                                             std::uint32_t layer_mask = LayerMask::kEverything);
};

}  // namespace hollin::engine
