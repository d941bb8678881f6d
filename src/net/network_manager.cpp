#include "net/network_manager.h"

#include <stdexcept>

#include "binding/script_error.h"
#include "core/app_facade.h"
#include "core/noti_const.h"
#include "engine/base/log.h"
#include "net/byte_buffer_object.h"
#include "net/socket_client.h"
#include "net/udp_socket_client.h"
#include "script/util/script_errors.h"
#include "script/util/util.h"

namespace hollin::net {

NetworkManager::NetworkManager() = default;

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
    // Records added while this runs (a send that fails at once, say) are dispatched in this frame too.
    while (std::optional<NetworkEvent> event = NetworkEvents::Take()) Dispatch(std::move(*event));
}

void NetworkManager::Dispatch(NetworkEvent event) {
    const std::int32_t code = event.code;
    try {
        facade().SendMessageCommand(core::NotiConst::DISPATCH_MESSAGE, std::move(event));
    } catch (const binding::ScriptError& e) {
        script::ScriptErrors::Report(e);
    } catch (const std::exception& e) {
        engine::Log::Error("the network event " + std::to_string(code) +
                           " could not be dispatched: " + e.what());
    }
}

void NetworkManager::OnApplicationPause(bool paused) {
    try {
        CallMethod("OnApplicationPause", std::vector<binding::Value>{paused});
    } catch (const binding::ScriptError& e) {
        script::ScriptErrors::Report(e);
    }
}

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
