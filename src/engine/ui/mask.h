#pragma once
// Masks: what lies under a mask shows only inside the mask's rectangle, on the screen and for
// pointer input. A Mask uses its object's graphic (drawn only with showMaskGraphic); a RectMask2D
// needs none. Both clip to the rectangle's screen bounds (a sprite's transparent parts do not mask).
// Main thread only.

#include <string>

#include "engine/scene/component.h"

namespace hollin::engine::ui {

class Mask : public Component {
  public:
    std::string TypeName() const override { return "Mask"; }
    bool showMaskGraphic = true;
};

class RectMask2D : public Component {
  public:
    std::string TypeName() const override { return "RectMask2D"; }
};

}  // namespace hollin::engine::ui
