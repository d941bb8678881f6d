#pragma once
// The panel manager, registered as "PanelManager" (core::ManagerName::Panel).
//
// Its behaviour (creating and closing panels under the UI roots and the effect pools) is not built yet. Until
// it is, this is a plain manager: start-up attaches it to the framework root object and shut-down destroys
// and unregisters it at once, as for every manager, and it does nothing else.

#include "core/manager.h"

namespace hollin::ui {

class PanelManager : public core::Manager {
  public:
    ~PanelManager() override;
};

}  // namespace hollin::ui
