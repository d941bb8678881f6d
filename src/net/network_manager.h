#pragma once
// The network manager, registered as "NetworkManager" (core::ManagerName::Network).
//
// Its behaviour (the TCP session, the network event queue and its dispatch to the scripts) is not built yet.
// Until it is, this is a plain manager: start-up attaches it to the framework root object and shut-down
// destroys and unregisters it at once, as for every manager, and it does nothing else.

#include "core/manager.h"

namespace hollin::net {

class NetworkManager : public core::Manager {
  public:
    ~NetworkManager() override;
};

}  // namespace hollin::net
