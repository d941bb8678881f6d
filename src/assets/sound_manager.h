#pragma once
// The sound manager, registered as "SoundManager" (core::ManagerName::Sound).
//
// Its behaviour (background music, sound effects and their stored on/off switches) is not built yet. Until it
// is, this is a plain manager: start-up attaches it to the framework root object and shut-down destroys and
// unregisters it at once, as for every manager, and it does nothing else.

#include "core/manager.h"

namespace hollin::assets {

class SoundManager : public core::Manager {
  public:
    ~SoundManager() override;
};

}  // namespace hollin::assets
