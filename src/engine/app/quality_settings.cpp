/*
 * Keeps the quality level a valid index into the fixed list of names.
 */
#include "engine/app/quality_settings.h"

#include <algorithm>

namespace hollin::engine {

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames = {"Very Low", "Low",       "Medium",
                                                    "High",     "Very High", "Ultra"};
    return kNames;
}

void QualitySettings::SetQualityLevel(int level) {
    // With six names, 9 becomes 5 and -1 becomes 0.
    current->level = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

}  // namespace hollin::engine
