/*
 * Writes the error log line for a UI callback that threw; a null source, or one without a scene
 * object, is logged as "(no object)".
 */
#include "engine/ui/ui_event.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine::ui {

void ReportCallbackFailure(const Component* source, std::string_view what, std::string_view why) {
    const SceneObject* owner = source ? source->gameObject() : nullptr;
    Log::Error(
        fmt::format("UI callback {} on '{}' failed: {}", what, owner ? owner->Name() : "(no object)", why));
}

}  // namespace hollin::engine::ui
