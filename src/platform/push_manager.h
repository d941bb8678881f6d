#pragma once
// The push notification manager, registered as "PushManager" (core::ManagerName::Push).
//
// Its behaviour (the local-notification interface) is not built yet. Until it is, this is a plain manager:
// start-up attaches it to the framework root object and shut-down destroys and unregisters it at once, as for
// every manager, and it does nothing else.

#include "core/manager.h"

namespace hollin::platform {

class PushManager : public core::Manager {
  public:
    ~PushManager() override;
};

}  // namespace hollin::platform
