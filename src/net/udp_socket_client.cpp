#include "net/udp_socket_client.h"

#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "engine/base/log.h"
#include "engine/base/main_io.h"
#include "net/network_events.h"
#include "net/network_limits.h"
#include "net/protocal.h"

namespace hollin::net {

namespace {
using asio::ip::udp;

/// One socket and what its pending receive writes into. A new Connect makes a new one, so a receive
/// still pending on the old socket never writes into memory the new one uses.
struct Channel {
    explicit Channel(asio::io_context& io) : socket(io) {}
    udp::socket socket;
    udp::endpoint source;  // m_recieveIPEndPoint: the source of the datagram just received
    std::array<std::uint8_t, UdpSocketClient::kMaxDatagram> buffer{};
};
}  // namespace

struct UdpSocketClient::Worker {
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
    std::thread thread;  // runs `io`: the receive completions

    mutable std::mutex lock;           // guards channel, server and the drop counts
    std::shared_ptr<Channel> channel;  // udp_client; empty when closed
    udp::endpoint server;              // m_serverIpEndPoint
    std::uint64_t dropped = 0;         // datagrams dropped since the last warning
    std::uint64_t dropped_total = 0;   // datagrams dropped by this client
    std::chrono::steady_clock::time_point last_warning{};

    ~Worker() {
        {
            std::lock_guard g(lock);
            CloseLocked();
        }
        guard.reset();
        io.stop();
        if (thread.joinable()) thread.join();
    }

    void EnsureThread() {
        if (thread.joinable()) return;
        guard.emplace(io.get_executor());
        thread = std::thread([this] { io.run(); });
    }

    /// At most one warning a second names the datagrams dropped since the last one; `now` says the
    /// rest without waiting (the socket closes). Called with `lock` held.
    void WarnOfDropsLocked(bool now) {
        if (dropped == 0) return;
        const auto t = std::chrono::steady_clock::now();
        if (!now && t - last_warning < std::chrono::seconds(1)) return;
        engine::Log::Warning("udp: " + std::to_string(dropped) +
                             " datagram(s) dropped since the last warning (" + std::to_string(dropped_total) +
                             " in all): the scripts do not take them as fast as they come, and " +
                             std::to_string(NetworkLimits::receive_buffer_bytes.Get()) +
                             " bytes of datagrams are waiting already");
        dropped = 0;
        last_warning = t;
    }

    void CloseLocked() {
        WarnOfDropsLocked(true);
        if (!channel) return;
        asio::error_code ignored;
        channel->socket.close(ignored);
        channel.reset();
    }

    /// Starts one receive on `ch`. Called with `lock` held.
    void StartReceiveLocked(const std::shared_ptr<Channel>& ch) {
        ch->socket.async_receive_from(
            asio::buffer(ch->buffer), ch->source,
            [this, ch](const asio::error_code& ec, std::size_t n) { Receive(ch, ec, n); });
    }

    /// The receive completion; runs on the worker thread.
    void Receive(const std::shared_ptr<Channel>& ch, const asio::error_code& ec, std::size_t n) {
        std::lock_guard g(lock);
        if (channel != ch) return;  // closed, or replaced by a new Connect, since this receive started
        try {
            if (ec) throw asio::system_error(ec);
            if (ch->source == server) {
                bool was_empty = false;
                if (NetworkEvents::AddDatagram(
                        std::vector<std::uint8_t>(ch->buffer.begin(), ch->buffer.begin() + n),
                        NetworkLimits::receive_buffer_bytes.Get(), was_empty)) {
                    // One wake for a queue that was empty is enough: the frame takes all that follows.
                    if (was_empty) engine::MainIo::Wake();
                } else {
                    ++dropped;
                    ++dropped_total;
                }
            }
            WarnOfDropsLocked(false);
            StartReceiveLocked(ch);
        } catch (const std::exception& e) {
            engine::Log::Warning(e.what());
            CloseLocked();
        }
    }
};

UdpSocketClient::UdpSocketClient() : worker_(std::make_unique<Worker>()) {}

UdpSocketClient::~UdpSocketClient() = default;

void UdpSocketClient::Connect(const std::string& address, int port) {
    Close();
    asio::error_code ec;
    const asio::ip::address server_address = asio::ip::make_address(address, ec);
    if (ec) throw std::invalid_argument("UdpConnect: \"" + address + "\" is not a numeric address");
    if (port < 0 || port > 65535)
        throw std::invalid_argument("UdpConnect: the port " + std::to_string(port) + " is outside 0-65535");
    Worker& w = *worker_;
    w.EnsureThread();
    auto ch = std::make_shared<Channel>(w.io);
    ch->socket.open(udp::v4());
    ch->socket.bind(udp::endpoint(udp::v4(), 0));
    ch->source = udp::endpoint(asio::ip::address_v4::any(), 0);
    std::lock_guard g(w.lock);
    w.server = udp::endpoint(server_address, static_cast<unsigned short>(port));
    w.channel = ch;
    w.StartReceiveLocked(ch);
}

void UdpSocketClient::SendMessage(std::span<const std::uint8_t> bytes) {
    Worker& w = *worker_;
    std::lock_guard g(w.lock);
    if (!w.channel) return;
    asio::error_code ec;
    w.channel->socket.send_to(asio::buffer(bytes.data(), bytes.size()), w.server, 0, ec);
    if (ec) engine::Log::Error(ec.message());
}

void UdpSocketClient::Close() {
    std::lock_guard g(worker_->lock);
    worker_->CloseLocked();
}

bool UdpSocketClient::IsOpen() const {
    std::lock_guard g(worker_->lock);
    return worker_->channel != nullptr;
}

std::uint16_t UdpSocketClient::LocalPort() const {
    std::lock_guard g(worker_->lock);
    if (!worker_->channel) return 0;
    asio::error_code ec;
    const auto local = worker_->channel->socket.local_endpoint(ec);
    return ec ? 0 : local.port();
}

std::uint64_t UdpSocketClient::DroppedCount() const {
    std::lock_guard g(worker_->lock);
    return worker_->dropped_total;
}

}  // namespace hollin::net
