#pragma once
// Lights. Headless, nothing is lit: a light's settings are kept, loaded, saved and cloned, and scripts read
// and write them, but no light reaches a picture. A data holder. Main thread only.

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace hollin::engine {

enum class LightType : std::int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows : std::int32_t { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
  public:
    std::string TypeName() const override { return "Light"; }

    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    /// Degrees, for spot lights.
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    std::int64_t cullingMask = -1;
};

}  // namespace hollin::engine
