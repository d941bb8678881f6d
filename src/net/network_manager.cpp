#include "net/network_manager.h"

#include <stdexcept>

#include "binding/script_error.h"
#include "core/app_facade.h"
#include "core/noti_const.h"
#include "engine/base/log.h"
#include "net/byte_buffer_object.h"
#include "net/network_limits.h"
#include "net/socket_client.h"
#include "net/udp_socket_client.h"
#include "script/util/script_errors.h"
#include "script/util/util.h"

namespace hollin::net {

NetworkManager::NetworkManager() = default;

// Defined here because destroying the unique_ptr members needs the complete client types, which
// the header only declares.
NetworkManager::~NetworkManager() = default;

SocketClient& NetworkManager::socket() {
    if (!socket_) socket_ = std::make_unique<SocketClient>();
    return *socket_;
}

UdpSocketClient& NetworkManager::udp() {
    if (!udp_socket_client_) udp_socket_client_ = std::make_unique<UdpSocketClient>();
    return *udp_socket_client_;
}

void NetworkManager::Awake() {
    socket().OnRegister();
    udp().Init();
}

void NetworkManager::Update() {
    // Records are taken a batch at a time, under one lock for the lot. Records added while a batch runs
    // (a send that fails at once, say) come in the next batch, so they are dispatched in this frame too,
    // within the frame's share: the rest wait for the next frame, in order.
    const std::size_t most = NetworkLimits::dispatch_per_frame.Get();
    const std::size_t most_bytes = NetworkLimits::dispatch_bytes_per_frame.Get();
    core::Notifier notifier = facade().MakeNotifier(core::NotiConst::DISPATCH_MESSAGE);
    std::size_t n = 0;
    std::size_t bytes = 0;
    while (n < most && (n == 0 || bytes < most_bytes)) {
        NetworkEvents::Batch batch(most, most_bytes, n, bytes);
        if (batch.empty()) {
            batch.Settle();  // wakes a waiter that a batch left by an exception did not
            return;
        }
        std::size_t cost = 0;
        while (NetworkEvent* event = batch.Next(cost)) {
            ++n;
            bytes += cost;
            if (!Dispatch(notifier, *event)) {
                batch.Settle();  // the records behind it go back for the next frame
                return;
            }
        }
        batch.Settle();
    }
}

bool NetworkManager::Dispatch(core::Notifier& notifier, NetworkEvent& event) {
    try {
        // The record is this dispatch's alone: the command may take its bytes.
        notifier.Send(core::MessageBody::Referring(event));
    } catch (const binding::ScriptError& e) {
        // The record is consumed; the ones behind it wait for the next frame.
        script::ScriptErrors::Report(e);
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error("the network event " + std::to_string(event.code) +
                           " could not be dispatched: " + e.what());
    }
    return true;
}

// Reports a script error itself, whereas OnInit and Unload let it pass to their caller.
void NetworkManager::OnApplicationPause(bool paused) {
    try {
        CallMethod("OnApplicationPause", std::vector<binding::Value>{paused});
    } catch (const binding::ScriptError& e) {
        script::ScriptErrors::Report(e);
    }
}

// Ending a connection or attempt here still queues an Exception event, which stays in the
// process-wide queue until some manager's Update takes it.
void NetworkManager::OnDestroy() {
    socket().OnRemove();
    udp().Close();
    engine::Log::Info("~NetworkManager was destroy");
}

void NetworkManager::SendConnect() {
    socket().SendConnect();
}

void NetworkManager::Close() {
    socket().Close();
}

std::uint32_t NetworkManager::SendMessage(const engine::Ref<ByteBufferObject>& buffer) {
    return socket().SendMessage(buffer);
}

void NetworkManager::RawSendMessage(ByteBuffer& buffer) {
    socket().RawSendMessage(buffer);
}

void NetworkManager::UdpConnect(const std::string& address, int port) {
    udp().Connect(address, port);
}

void NetworkManager::SendUdpMessage(ByteBuffer& buffer) {
    // Sends a copy of the bytes and does not close the buffer, unlike a framed TCP send that has
    // been written.
    udp().SendMessage(buffer.ToBytes());
}

bool NetworkManager::connected() {
    return socket().connected();
}

void NetworkManager::AddEvent(std::int32_t code, std::optional<std::vector<std::uint8_t>> data) {
    NetworkEvents::Add(code, std::move(data));
}

std::optional<std::vector<binding::Value>> NetworkManager::CallMethod(std::string_view name,
                                                                      std::span<const binding::Value> args) {
    return script::Util::CallMethod("Network", name, args);
}

void NetworkManager::OnInit() {
    CallMethod("Start");
}

void NetworkManager::Unload() {
    CallMethod("Unload");
}

}  // namespace hollin::net
