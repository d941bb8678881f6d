#pragma once
// The resource manager, registered as "ResourceManager" (core::ManagerName::Resource).
//
// Its behaviour (the bundle loader, the asset loading API and the shut-down that waits for pending loads) is
// not built yet. Until it is, this is a plain manager: start-up attaches it to the framework root object and
// shut-down destroys and unregisters it at once, as for every manager, and it does nothing else.

#include "core/manager.h"

namespace hollin::assets {

class ResourceManager : public core::Manager {
  public:
    ~ResourceManager() override;
};

}  // namespace hollin::assets
