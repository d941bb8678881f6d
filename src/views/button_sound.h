#pragma once
// ButtonSound: a data-only marker that templates put on buttons to name their click sound. The host
// never reads it; the script sound module does. Main thread only.

#include <string>

#include "engine/scene/component.h"

namespace hollin::views {

class ButtonSound : public engine::Component {
  public:
    std::string TypeName() const override { return "ButtonSound"; }
    std::string soundName = "button";
};

}  // namespace hollin::views
