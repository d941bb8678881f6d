#pragma once
// A disk or a ring centred in its rectangle, its radius half the rectangle's smaller side; part of
// it may show, as an arc that starts at the top and runs clockwise. Main thread only.

#include <string>
#include <vector>

#include "engine/ui/ui_primitive.h"

namespace hollin::engine::ui {

class UICircle : public UIPrimitive {
  public:
    static constexpr int kMinSegments = 3;
    static constexpr int kMaxSegments = 360;

    std::string TypeName() const override { return "UICircle"; }

    /// How much of the circle shows, in per cent; drawn clamped to 0..100.
    float fillPercent = 100;
    /// A disk (true), or a ring `thickness` pixels wide inside the circle's edge (false).
    bool fill = true;
    /// Drawn clamped to 0..radius; at the radius the ring is a disk.
    float thickness = 5;
    /// How many straight pieces make the whole circle; drawn clamped to kMinSegments..kMaxSegments. A
    /// part circle takes its share of them, at least one.
    int segments = 60;

    std::vector<Polygon> Polygons(Rect rect) const override;
};

}  // namespace hollin::engine::ui
