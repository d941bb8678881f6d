#pragma once
// Quality and render settings. Headless, nothing is rendered: the settings are kept for scripts to read
// and write (data holders), process-wide. SetQualityLevel clamps to the levels there are. Main thread only.

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/process_local.h"

namespace hollin::engine {

struct QualityValues {
    int level = 3;
    int vSyncCount = 1;
    int antiAliasing = 0;
    float shadowDistance = 150;
    int pixelLightCount = 4;
    int masterTextureLimit = 0;
};

struct RenderValues {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
};

class QualitySettings {
  public:
    /// "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
    static const std::vector<std::string>& names();
    static int GetQualityLevel() { return current->level; }
    static void SetQualityLevel(int level);
    // Reset in place, so the fields scripts are bound to stay where they are.
    static inline ProcessLocal<QualityValues> current{ProcessState::Stage::Engine};
};

class RenderSettings {
  public:
    static inline ProcessLocal<RenderValues> current{ProcessState::Stage::Engine};
};

}  // namespace hollin::engine
