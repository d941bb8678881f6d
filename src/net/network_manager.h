#pragma once
// The network manager, registered as "NetworkManager" (core::ManagerName::Network): the scripts' way to
// the network. It owns the TCP client and the UDP client, forwards connect, send and close requests to
// them, and once per frame hands every queued network event to the scripts.
//
// Life: when attached (Awake) the TCP client's OnRegister and the UDP client's Init run; each frame
// (Update) the event queue is emptied, each record sent as "DispatchMessage" through the application
// facade (SocketCommand calls Network.OnSocket), at most NetworkLimits::dispatch_per_frame records and
// about NetworkLimits::dispatch_bytes_per_frame bytes a frame (network_limits.h), the rest in order on
// the next frames; a pause or resume calls Network.OnApplicationPause(paused);
// when destroyed (OnDestroy) the TCP client's OnRemove and the UDP client's Close run and the line
// "~NetworkManager was destroy" is logged. The queue belongs to the process (network_events.h), so events
// queued while no manager exists are dispatched by the next one.
//
// A script error of Network.OnSocket goes to the script error report (script/util/script_errors.h) and
// ends that frame's dispatch: the record that raised it is consumed, the records behind it are
// dispatched on the next frame, none lost. Any other failure while a record is dispatched goes to the
// engine log, and the dispatch goes on.
//
// Main thread only, apart from AddEvent.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "binding/value.h"
#include "core/manager.h"
#include "engine/base/object.h"
#include "net/byte_buffer.h"
#include "net/network_events.h"

namespace hollin::core {
class Notifier;
}

namespace hollin::net {

class ByteBufferObject;
class SocketClient;
class UdpSocketClient;

class NetworkManager : public core::Manager {
  public:
    NetworkManager();
    ~NetworkManager() override;

    /// The TCP client's SendConnect (AppConst::SocketAddress and AppConst::SocketPort).
    void SendConnect();
    /// The TCP client's Close.
    void Close();
    /// The TCP client's framed send; its result is the next sequence ID.
    std::uint32_t SendMessage(const engine::Ref<ByteBufferObject>& buffer);
    /// The TCP client's unframed send.
    void RawSendMessage(ByteBuffer& buffer);
    /// The UDP client's Connect.
    void UdpConnect(const std::string& address, int port);
    /// The buffer's bytes as one datagram through the UDP client.
    void SendUdpMessage(ByteBuffer& buffer);
    /// The TCP client's connected.
    bool connected();

    /// Queues an event record. Any thread.
    static void AddEvent(std::int32_t code, std::optional<std::vector<std::uint8_t>> data = std::nullopt);
    /// Network.<name>(args...) through Util::CallMethod; empty when the script runtime or the function is
    /// missing. A script error propagates as binding::ScriptError.
    static std::optional<std::vector<binding::Value>> CallMethod(std::string_view name,
                                                                 std::span<const binding::Value> args = {});
    /// CallMethod("Start").
    void OnInit();
    /// CallMethod("Unload").
    void Unload();

    /// The clients, made on first use.
    SocketClient& socket();
    UdpSocketClient& udp();

  protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    /// Sends one record as "DispatchMessage" through `notifier`; its failure is reported, not thrown.
    /// False when a script error ends the frame's dispatch.
    bool Dispatch(core::Notifier& notifier, NetworkEvent& event);

    std::unique_ptr<SocketClient> socket_;
    std::unique_ptr<UdpSocketClient> udp_socket_client_;
};

}  // namespace hollin::net
