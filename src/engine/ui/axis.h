#pragma once
// One coordinate of a 2D vector by axis number (0 = x, 1 = y), for code written once for both axes.

#include "engine/base/math.h"

namespace hollin::engine::ui {

inline float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace hollin::engine::ui
