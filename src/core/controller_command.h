#pragma once
// The base of concrete commands. A command object is made fresh for each dispatch and dropped
// after it, so state kept in it never carries over to the next notification.

#include "core/interfaces.h"

namespace hollin::core {

class ControllerCommand : public ICommand {
  public:
    /// Does nothing; concrete commands override it.
    void Execute(IMessage& /*message*/) override {}
};

}  // namespace hollin::core
