#pragma once
// The shut-down command: begins removing every manager, in start-up order.

#include "core/startup_command.h"

namespace hollin::core {

class ShutdownCommand : public StartUpCommand {
  public:
    /// RemoveManager().
    void Execute(IMessage& message) override;
};

}  // namespace hollin::core
