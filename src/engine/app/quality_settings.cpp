#include "engine/app/quality_settings.h"

#include <algorithm>

#include "engine/base/process_state.h"

namespace hollin::engine {

namespace {
const ProcessState::Registration kReset{ProcessState::Stage::Engine, [] {
                                            QualitySettings::current = {};
                                            RenderSettings::current = {};
                                        }};
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames = {"Very Low", "Low",       "Medium",
                                                    "High",     "Very High", "Ultra"};
    return kNames;
}

void QualitySettings::SetQualityLevel(int level) {
    current.level = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

}  // namespace hollin::engine
