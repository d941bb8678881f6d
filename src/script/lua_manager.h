#pragma once
// The script runtime manager, registered as "LuaManager" (core::ManagerName::Lua).
//
// Its behaviour (the script state, the script loader, the host classes for scripts and the per-frame script
// events) is not built yet. Until it is, this is a plain manager: start-up attaches it to the framework root
// object and shut-down destroys and unregisters it at once, as for every manager, and it does nothing else.

#include "core/manager.h"

namespace hollin::script {

class LuaManager : public core::Manager {
  public:
    ~LuaManager() override;
};

}  // namespace hollin::script
