#pragma once
// Collider shapes beside the box and the sphere (physics.h).
//
// A capsule is a cylinder of `height` (end caps included) along its local axis `direction` (0 x, 1 y, 2 z)
// with half-sphere caps of `radius`, around `center`; the object's transform applies, the radius scaled by
// the larger of the other two axes' scale factors. Ray casts hit it as they hit the other shapes.
// A mesh collider names its mesh, but there is no mesh geometry here: ray casts never hit it (a data
// holder). Main thread only.

#include <optional>
#include <string>

#include "engine/spatial/physics.h"

namespace hollin::engine {

class CapsuleCollider : public Collider {
  public:
    std::string TypeName() const override { return "CapsuleCollider"; }
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    std::optional<float> Intersect(const Ray& ray) const override;
};

class MeshCollider : public Collider {
  public:
    std::string TypeName() const override { return "MeshCollider"; }
    std::string sharedMesh;
    bool convex = false;
    std::optional<float> Intersect(const Ray&) const override { return std::nullopt; }
};

}  // namespace hollin::engine
