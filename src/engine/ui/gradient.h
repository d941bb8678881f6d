#pragma once
// A colour gradient over a graphic: an effect component beside the graphic (like a shadow) that
// colours what the graphic draws with a blend from `vertex1` to `vertex2`.
//
// The blend runs in `direction` across the graphic's own rectangle (Local) or across the whole
// screen (Global), so that several graphics with one global gradient read as one surface. It
// multiplies the graphic's colour, or, with overwriteAllColor, takes the place of the colour's red,
// green and blue (its alpha, a texture and a selectable's tint still multiply). Shadows and outlines
// keep their own colour. The first enabled gradient on the object counts; a disabled one does
// nothing. Main thread only.

#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/ui/painter.h"

namespace hollin::engine::ui {

enum class GradientDirection {
    Vertical = 0,      // vertex1 at the top, vertex2 at the bottom
    Horizontal = 1,    // vertex1 at the left, vertex2 at the right
    DiagonalDown = 2,  // vertex1 at the top-left corner, vertex2 at the bottom-right one
    DiagonalUp = 3,    // vertex1 at the bottom-left corner, vertex2 at the top-right one
};

enum class GradientMode { Local = 0, Global = 1 };

class Gradient : public Component {
  public:
    std::string TypeName() const override { return "Gradient"; }

    Color vertex1{1, 1, 1, 1};
    Color vertex2{0, 0, 0, 1};
    GradientDirection direction = GradientDirection::Vertical;
    GradientMode mode = GradientMode::Local;
    bool overwriteAllColor = false;

    /// The ramp for a graphic drawn in `rect` on a screen of `screen`. A direction outside the
    /// enumeration (a template may hold any number) draws as Vertical.
    ColorRamp RampFor(Rect rect, Rect screen) const;
};

}  // namespace hollin::engine::ui
