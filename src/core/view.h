#pragma once
// The base of components that listen for notifications by name (see Base::RegisterMessage).

#include "core/base.h"
#include "core/interfaces.h"

namespace hollin::core {

class View : public Base, public IView {
  public:
    /// Receives the notifications this view listens for; does nothing by default.
    void OnMessage(IMessage& /*message*/) override {}
};

}  // namespace hollin::core
