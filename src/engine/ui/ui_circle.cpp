/*
 * Cuts a disk, ring or arc into convex pieces: triangles from the centre, or four-sided pieces
 * between the inner and outer edge when there is a hole. Field values are clamped on each call and
 * left unchanged.
 */
#include "engine/ui/ui_circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hollin::engine::ui {

namespace {
/// `v` within lo..hi; a value that is not a number counts as lo.
float Within(float v, float lo, float hi) {
    return v > lo ? std::min(v, hi) : lo;
}
}  // namespace

std::vector<Polygon> UICircle::Polygons(Rect rect) const {
    const float radius = std::min(rect.width, rect.height) / 2;
    const float share = Within(fillPercent, 0, 100) / 100;
    const float inner = fill ? 0 : radius - Within(thickness, 0, radius);
    // The negated comparisons also catch values that are not a number.
    if (!(radius > 0) || share <= 0 || !(inner < radius)) return {};

    const int whole = std::clamp(segments, kMinSegments, kMaxSegments);
    // 60 segments at 25 per cent give 15 steps. The small subtraction keeps rounding error just
    // above a whole number from adding a step.
    const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(whole) * share - 1e-4f)));
    const float sweep = 2 * std::numbers::pi_v<float> * share;
    const Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    // Angles from the top, clockwise (y is up).
    auto at = [&](float r, int step) {
        // The last step lands on the full sweep: at 25 per cent that is pi / 2, pointing right.
        const float angle = sweep * static_cast<float>(step) / static_cast<float>(steps);
        return Vector2{centre.x + r * std::sin(angle), centre.y + r * std::cos(angle)};
    };
    std::vector<Polygon> out;
    out.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        if (inner > 0)
            out.push_back({at(inner, i), at(radius, i), at(radius, i + 1), at(inner, i + 1)});
        else
            out.push_back({centre, at(radius, i), at(radius, i + 1)});
    }
    return out;
}

}  // namespace hollin::engine::ui
