#pragma once
// A 2-D affine map of screen points (x' = a x + c y + e, y' = b x + d y + f): how a rotated or
// mirrored graphic's upright rectangle lies on the screen.

#include <cmath>
#include <optional>

#include "engine/base/math.h"

namespace hollin::engine::ui {

struct Affine2D {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Vector2 Apply(Vector2 p) const {
        return {static_cast<float>(a * p.x + c * p.y + e), static_cast<float>(b * p.x + d * p.y + f)};
    }
    /// This map after `first`: (this * first)(p) = this(first(p)).
    Affine2D operator*(const Affine2D& first) const {
        return {a * first.a + c * first.b, b * first.a + d * first.b,     a * first.c + c * first.d,
                b * first.c + d * first.d, a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
    /// The inverse, or none when the map flattens the plane (or is not finite).
    std::optional<Affine2D> Inverse() const {
        const double det = a * d - b * c;
        if (!(std::abs(det) > 1e-12) || !std::isfinite(det)) return std::nullopt;
        const Affine2D inv{d / det, -b / det, -c / det, a / det, 0, 0};
        return Affine2D{inv.a, inv.b, inv.c, inv.d, -(inv.a * e + inv.c * f), -(inv.b * e + inv.d * f)};
    }
    /// Whether it only moves and scales along the axes without mirroring (then drawing needs no map).
    bool IsUpright() const { return b == 0 && c == 0 && a > 0 && d > 0; }
};

}  // namespace hollin::engine::ui
