#pragma once
// One notification name sent many times in a row (each queued network record, say) at the cost of
// the dispatch alone.
//
// Send(body) does what Facade::SendMessageCommand(name, body) does: the command registered for the
// name runs with a fresh command object, or, while none is registered, every view that listens is
// notified. The difference is the cost: the name's command is looked up once and again only after
// the controller's command table has changed (IController::CommandVersion), and one message object
// serves every send, its body and type put back to empty after each, so a send looks nothing up by
// name and allocates nothing (with a body that allocates nothing: MessageBody::Referring).
//
// Main thread only; the controller must outlive the notifier.

#include <string>

#include "core/interfaces.h"
#include "core/message.h"

namespace hollin::core {

class Notifier {
  public:
    Notifier(IController& controller, std::string name)
        : controller_(controller), message_(std::move(name)) {}

    /// Dispatches the name with `body`; errors of the command or view propagate to the caller.
    void Send(MessageBody body);

  private:
    IController& controller_;
    Message message_;
    CommandType command_;  // what FindCommand answered at command_version_
    std::uint64_t command_version_ = 0;
    bool looked_up_ = false;
};

}  // namespace hollin::core
