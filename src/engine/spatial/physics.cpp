#include "engine/spatial/physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace hollin::engine {

namespace {
bool HasVolume(Vector3 scale) {
    return scale.x != 0 && scale.y != 0 && scale.z != 0;
}

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    const Transform* t = transform();
    if (!t) return std::nullopt;
    const Vector3 scale = t->lossyScale();
    if (!HasVolume(scale)) return std::nullopt;
    // In the object's local space the box is axis-aligned. The map from world to local space is affine,
    // so a ray parameter means the same point in both spaces and is the world distance.
    const Vector3 o = t->InverseTransformPoint(ray.origin) - center;
    const Vector3 d0 = t->rotation().Inverse() * ray.direction;
    const Vector3 d{d0.x / scale.x, d0.y / scale.y, d0.z / scale.z};
    const float origin[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float half[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (dir[i] == 0) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - origin[i]) / dir[i];
        float t1 = (half[i] - origin[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    if (enter < 0) return std::nullopt;  // behind the origin, or the origin is inside
    return enter;
}

std::optional<float> SphereCollider::Intersect(const Ray& ray) const {
    const Transform* t = transform();
    if (!t) return std::nullopt;
    const Vector3 s = t->lossyScale();
    if (!HasVolume(s)) return std::nullopt;
    const float r = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vector3 to_origin = ray.origin - t->TransformPoint(center);
    // |to_origin + d*x|^2 = r^2 with |d| = 1: x^2 + 2bx + c = 0.
    const float b = Dot(to_origin, ray.direction);
    const float c = Dot(to_origin, to_origin) - r * r;
    if (c <= 0) return std::nullopt;  // the origin is inside or on the sphere
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float x = -b - std::sqrt(disc);
    if (x < 0) return std::nullopt;  // the sphere is behind the origin
    return x;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float max_distance, std::uint32_t layer_mask) {
    const float len = ray.direction.Magnitude();
    if (len == 0 || !std::isfinite(len) || !(max_distance >= 0)) return std::nullopt;
    const Ray unit{ray.origin, ray.direction * (1.0f / len)};

    std::optional<RaycastHit> best;
    auto consider = [&](const Ref<SceneObject>& root) {
        if (!root) return;
        // Inactive objects are skipped by the walk itself.
        for (const Ref<Collider>& c : root->GetComponentsInChildren<Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            if ((LayerMask::MaskOf(c->gameObject()->layer()) & layer_mask) == 0) continue;
            const std::optional<float> d = c->Intersect(unit);
            if (!d || *d > max_distance || (best && *d >= best->distance)) continue;
            best = RaycastHit{c, unit.GetPoint(*d), *d};
        }
    };
    for (const auto& root : World::SceneRoots()) consider(root);
    for (const auto& root : World::PersistentRoots()) consider(root);
    return best;
}

}  // namespace hollin::engine
