/*
 * Blends two rotations along the shorter arc by weighting their components by angle and scaling
 * the sum back to unit length.
 */
#include "engine/tween/tweener.h"

namespace hollin::engine::tween {

Quaternion Interpolate(Quaternion a, Quaternion b, double t) {
    double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                 static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    if (dot < 0) {  // the same rotation the short way round
        dot = -dot;
        bx = -bx;
        by = -by;
        bz = -bz;
        bw = -bw;
    }
    double wa = 1 - t, wb = t;
    // Nearly equal rotations keep the linear weights, because sin_theta approaches 0 and dot 1
    // would give 0 / 0. With dot 0 and t 0.5, both weights are about 0.707.
    if (dot < 0.9995) {
        const double theta = std::acos(std::min(dot, 1.0));
        const double sin_theta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sin_theta;
        wb = std::sin(t * theta) / sin_theta;
    }
    double x = wa * a.x + wb * bx, y = wa * a.y + wb * by, z = wa * a.z + wb * bz, w = wa * a.w + wb * bw;
    const double norm = std::sqrt(x * x + y * y + z * z + w * w);
    if (norm > 0) {
        x /= norm;
        y /= norm;
        z /= norm;
        w /= norm;
    }
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

}  // namespace hollin::engine::tween
