#pragma once
// The command registered for "DispatchMessage": hands one network event to the scripts.
//
// Execute takes the NetworkEvent in the message body, finds the script function Network.OnSocket (looked
// up again at every event until it exists, and again once the handle it found has gone empty with its
// script state), wraps the event's bytes in a new ByteBuffer (an empty one for events without data) and
// calls OnSocket(code, buffer), with UdpMessage (106) given as Message (104). Without the function the
// event is dropped. Main thread only.

#include "binding/function_ref.h"
#include "core/controller_command.h"

namespace hollin::net {

class SocketCommand : public core::ControllerCommand {
  public:
    /// A message without a body does nothing. A body that is not a NetworkEvent throws
    /// std::invalid_argument; an error of OnSocket propagates as binding::ScriptError.
    void Execute(core::IMessage& message) override;

    /// The handle found by the last look-up; class-wide, so it outlives each command object.
    static binding::FunctionRef& OnSocketFunc();
};

}  // namespace hollin::net
