#include "net/socket_command.h"

#include <stdexcept>

#include "engine/base/process_local.h"
#include "net/byte_buffer_object.h"
#include "net/network_events.h"
#include "net/protocal.h"
#include "script/util/util.h"

namespace hollin::net {

binding::FunctionRef& SocketCommand::OnSocketFunc() {
    static engine::ProcessLocal<binding::FunctionRef> func{engine::ProcessState::Stage::Host,
                                                           [](binding::FunctionRef& f) { f.Release(); }};
    return *func;
}

void SocketCommand::Execute(core::IMessage& message) {
    const core::MessageBody& body = message.Body();
    if (body.empty()) return;
    const NetworkEvent* event = body.As<NetworkEvent>();
    if (!event) {
        throw std::invalid_argument("\"" + message.Name() + "\" carries a network event, not " +
                                    body.ToString());
    }
    binding::FunctionRef& on_socket = OnSocketFunc();
    if (!on_socket) on_socket = script::Util::GetLuaFunction("Network", "OnSocket");
    if (!on_socket) return;
    const auto buffer = event->data
                            ? engine::MakeRef<ByteBufferObject>(std::span<const std::uint8_t>(*event->data))
                            : engine::MakeRef<ByteBufferObject>();
    const std::int32_t code = event->code == Protocal::UdpMessage ? Protocal::Message : event->code;
    on_socket.Invoke(code, buffer);
}

}  // namespace hollin::net
