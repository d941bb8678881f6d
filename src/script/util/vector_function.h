#pragma once
// VectorFunction: geometry helpers that scripts call. In 3D, y points up; the convex hull works on the
// x-z plane and carries y along. Main thread only (the random direction draws from the shared random
// generator).

#include <cstdint>
#include <vector>

#include "engine/base/math.h"

namespace hollin::script {

class VectorFunction {
  public:
    static float Distance(engine::Vector3 a, engine::Vector3 b);
    /// `cur` moved toward `to` by at most `dis`; `to` itself once it is within `dis`.
    static engine::Vector3 MoveTowards(engine::Vector3 cur, engine::Vector3 to, float dis);
    static engine::Vector2 MoveTowards(engine::Vector2 cur, engine::Vector2 to, float dis);
    /// A vector of length `len` at an angle drawn from [0, 6.2831855], both ends included.
    static engine::Vector2 GetRandomVector2(float len);
    /// The distance from the border of the rectangle with half-extents `size` centred on `from` to the
    /// point `to`: 0 inside or on the border, else rounded up. With size (0, 0) the plain distance,
    /// truncated. Results beyond the int32 range are clamped to it.
    static std::int32_t GetRectDis(engine::Vector2 size, engine::Vector2 from, engine::Vector2 to);
    /// A closed hull of the points on the x-z plane, starting at the point of least z (least x among
    /// equals), in increasing angle from the +x direction. Sorts `points` in place by that angle.
    /// Throws std::invalid_argument for fewer than two points.
    static std::vector<engine::Vector3> ConvexHull(std::vector<engine::Vector3>& points);
};

}  // namespace hollin::script
