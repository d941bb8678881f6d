#include "tools/mapedit/grid.h"

#include <cmath>
#include <limits>

namespace hollin::tools::mapedit {

int32_t RoundHalfEven(float value) {
    if (std::isnan(value)) return 0;
    // Explicit, so the result does not depend on the floating-point rounding mode. Every float is
    // exact as a double, and so is its distance to the integer below it.
    const double v = value;
    const double below = std::floor(v);
    const double fraction = v - below;
    double r = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) r = below + 1.0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (r <= lo) return std::numeric_limits<int32_t>::min();
    if (r >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

Cell CellOf(engine::Vector2 grid) {
    return {RoundHalfEven(grid.x), RoundHalfEven(grid.y)};
}

std::optional<Cell> Neighbour(Cell c, int dx, int dy) {
    const int64_t x = int64_t{c.x} + dx;
    const int64_t y = int64_t{c.y} + dy;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (x < lo || x > hi || y < lo || y > hi) return std::nullopt;
    return Cell{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

}  // namespace hollin::tools::mapedit
