/*
 * Retires a manager: destruction waits for the frame's end, so type_name is still readable when
 * unregistering.
 */
#include "core/manager.h"

#include "core/app_facade.h"
#include "engine/scene/scene_object.h"

namespace hollin::core {

void Manager::ShutDown() {
    engine::Destroy(engine::Ref<engine::Object>(this));
    facade().RemoveManager(type_name);
}

}  // namespace hollin::core
