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
    core::MessageBody& body = message.Body();
    if (body.empty()) return;
    NetworkEvent* event = body.As<NetworkEvent>();
    if (!event) {
        throw std::invalid_argument("\"" + message.Name() + "\" carries a network event, not " +
                                    body.ToString());
    }
    binding::FunctionRef& on_socket = OnSocketFunc();
    if (!on_socket) on_socket = script::Util::GetLuaFunction("Network", "OnSocket");
    if (!on_socket) return;
    // The buffer takes the record's bytes: the record is this dispatch's alone.
    const std::size_t size = event->data ? event->data->size() : 0;
    auto buffer = event->data ? engine::MakeRef<ByteBufferObject>(std::move(*event->data))
                              : engine::MakeRef<ByteBufferObject>();
    event->data.reset();
    const std::int32_t code = event->code == Protocal::UdpMessage ? Protocal::Message : event->code;
    // The script's handle on the buffer is small; the collector is told of the bytes behind it, or a
    // stream of bodies that the script drops would pile up until the script heap happened to grow.
    on_socket.ChargeHostMemory(size);
    // The buffer is the script's alone: its handle takes this reference, and no host code keeps one.
    on_socket.Invoke(code, binding::HandOver(std::move(buffer)));
}

}  // namespace hollin::net
