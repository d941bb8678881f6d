#include "engine/ui/gradient.h"

namespace hollin::engine::ui {

ColorRamp Gradient::RampFor(Rect rect, Rect screen) const {
    ColorRamp ramp;
    ramp.area = mode == GradientMode::Global ? screen : rect;
    ramp.start = vertex1;
    ramp.end = vertex2;
    // The ends in fractions of the area; the diagonals run corner to corner, so the other two corners
    // take the colour half way.
    switch (direction) {
        case GradientDirection::Horizontal:
            ramp.from = {0, 0.5f}, ramp.to = {1, 0.5f};
            break;
        case GradientDirection::DiagonalDown:
            ramp.from = {0, 1}, ramp.to = {1, 0};
            break;
        case GradientDirection::DiagonalUp:
            ramp.from = {0, 0}, ramp.to = {1, 1};
            break;
        case GradientDirection::Vertical:
        default:
            ramp.from = {0.5f, 1}, ramp.to = {0.5f, 0};
            break;
    }
    return ramp;
}

}  // namespace hollin::engine::ui
