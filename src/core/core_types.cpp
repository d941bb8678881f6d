#include "core/core_types.h"

#include "core/main.h"
#include "engine/scene/component_types.h"

namespace hollin::core {

void RegisterCoreTypes() {
    engine::DefineComponent<Main>("Main")
        .Field("m_BundleMode", &Main::m_BundleMode)
        .Field("m_LuaBundleMode", &Main::m_LuaBundleMode)
        .Field("m_UpdateMode", &Main::m_UpdateMode)
        .Field("m_BootAsRelease", &Main::m_BootAsRelease)
        .Field("m_PatchPath", &Main::m_PatchPath)
        .Field("m_PatchDebugPath", &Main::m_PatchDebugPath)
        .Field("m_PatchIgnorePaths", &Main::m_PatchIgnorePaths)
        .Field("m_LogoShowTime", &Main::m_LogoShowTime)
        .Register();
}

}  // namespace hollin::core
