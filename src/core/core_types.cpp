/*
 * Registers the boot component under the type name that scene documents use.
 */
#include "core/core_types.h"

#include "core/core_fields.h"
#include "engine/scene/component_types.h"

namespace hollin::core {

void RegisterCoreTypes() {
    engine::DefineComponent<Main>("Main").Fields().Register();
}

}  // namespace hollin::core
