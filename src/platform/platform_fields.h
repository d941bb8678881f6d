#pragma once
// The platform manager's field list (see engine/scene/field_list.h), for the type registry and the
// script face.

#include <tuple>

#include "engine/scene/field_list.h"
#include "platform/platform_manager.h"

namespace hollin::engine {

template <>
struct ComponentFields<platform::PlatformManager> {
    static constexpr auto Fields() {
        return std::tuple{DeclareField("m_Chanel", &platform::PlatformManager::m_Chanel),
                          DeclareField("m_AppStoreID", &platform::PlatformManager::m_AppStoreID)};
    }
};

}  // namespace hollin::engine
