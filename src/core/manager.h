#pragma once
// The base of the long-lived service components on the framework root object.
//
// Life of a manager: the facade's AddManager<T> attaches and registers it; BeginRemoveManager calls
// ShutDown; its name leaves the registry when ShutDown reaches this base implementation, at once or
// on a later frame for a manager that finishes work first. Main thread only.

#include <string>

#include "core/base.h"
#include "core/interfaces.h"

namespace hollin::core {

class Manager : public Base, public IManager {
  public:
    /// The name this manager is registered under; set by the registry when it creates the manager.
    std::string type_name;

    /// Asks the engine to destroy this component (at the end of the frame) and removes `type_name`
    /// from the registry. An override that finishes work first must end by calling this, at once or
    /// later; until then the name stays registered.
    virtual void ShutDown();
};

}  // namespace hollin::core
