#include "script/util/vector_function.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "script/util/shared_random.h"

namespace hollin::script {

namespace {

using engine::Vector2;
using engine::Vector3;

/// The engine's float epsilon: the smallest positive float, so "below epsilon" means zero.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

std::int32_t ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

float DistanceXZ(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

/// The y component of (prev - last) x (p - last).
float Cross(Vector3 prev, Vector3 last, Vector3 p) {
    const Vector3 a = prev - last, b = p - last;
    return a.z * b.x - a.x * b.z;
}

}  // namespace

float VectorFunction::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

Vector3 VectorFunction::MoveTowards(Vector3 cur, Vector3 to, float dis) {
    const Vector3 d = to - cur;
    const float len = d.Magnitude();
    if (len <= dis || len == 0) return to;
    return cur + d * (dis / len);
}

Vector2 VectorFunction::MoveTowards(Vector2 cur, Vector2 to, float dis) {
    const Vector2 d = to - cur;
    const float len = d.Magnitude();
    if (len <= dis || len == 0) return to;
    return cur + d * (dis / len);
}

Vector2 VectorFunction::GetRandomVector2(float len) {
    const float angle = SharedRandom::Range(0.0f, 6.2831855f);
    return {std::cos(angle) * len, std::sin(angle) * len};
}

std::int32_t VectorFunction::GetRectDis(Vector2 size, Vector2 from, Vector2 to) {
    const float dist = (to - from).Magnitude();
    if (size.x == 0 && size.y == 0) return ClampToInt(std::trunc(dist));
    const Vector2 d{std::fabs(to.x - from.x), std::fabs(to.y - from.y)};
    if (d.x <= size.x && d.y <= size.y) return 0;
    const float m = d.Magnitude();
    const Vector2 n{d.x / m, d.y / m};
    // Straight above or below the centre the ray can only leave through the top or bottom edge (the
    // side-edge formula would divide by zero there).
    const float length = (size.y * n.x < size.x * n.y || n.x == 0) ? size.y / n.y : size.x / n.x;
    return ClampToInt(std::ceil(dist - length));
}

std::vector<Vector3> VectorFunction::ConvexHull(std::vector<Vector3>& points) {
    if (points.size() < 2) throw std::invalid_argument("ConvexHull needs at least two points");
    Vector3 start{0, 0, 1'000'000'000.0f};
    for (const Vector3& p : points)
        if (p.z < start.z || (p.z == start.z && p.x < start.x)) start = p;

    // Decreasing (x - start.x) / distance, with the start itself (distance 0) first.
    const auto key = [&](const Vector3& p) {
        const float dist = DistanceXZ(p, start);
        return dist == 0 ? std::numeric_limits<float>::infinity() : (p.x - start.x) / dist;
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const Vector3& a, const Vector3& b) { return key(a) > key(b); });

    std::vector<Vector3> hull = {points[0], points[1]};
    for (std::size_t i = 2; i < points.size(); ++i) {
        const Vector3 p = points[i];
        const Vector3 last = hull[hull.size() - 1];
        const Vector3 prev = hull[hull.size() - 2];
        const float c = Cross(prev, last, p);
        if (std::fabs(c) < kEpsilon) {
            if (DistanceXZ(p, prev) > DistanceXZ(last, prev)) hull.back() = p;
        } else if (c >= 0) {
            hull.push_back(p);
        } else {
            hull.back() = p;
        }
    }
    if (std::fabs(Cross(hull[hull.size() - 2], hull.back(), points[0])) <= kEpsilon) hull.pop_back();
    return hull;
}

}  // namespace hollin::script
