#pragma once
// The update manager, registered as "GameManager" (core::ManagerName::Game).
//
// Its behaviour (the data directory, extraction of the packaged resources, hot update and starting the
// scripts) is not built yet. Until it is, this is a plain manager: start-up attaches it to the framework root
// object and shut-down destroys and unregisters it at once, as for every manager, and it does nothing else.

#include "core/manager.h"

namespace hollin::update {

class GameManager : public core::Manager {
  public:
    ~GameManager() override;
};

}  // namespace hollin::update
