#include "tools/devserver/flood_server.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/write.hpp>

#include "net/frame_format.h"

namespace hollin::devserver {

namespace {
using asio::ip::tcp;
using asio::ip::udp;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxDatagram = 65507;  // what one IPv4 datagram carries

/// Numbers `frame`, a server frame made by NewFloodFrame, as body `n`.
void NumberFloodFrame(Bytes& frame, std::uint32_t n) {
    std::uint8_t* body = frame.data() + net::frame::kServerHeaderSize;
    body[0] = static_cast<std::uint8_t>(n >> 24);
    body[1] = static_cast<std::uint8_t>(n >> 16);
    body[2] = static_cast<std::uint8_t>(n >> 8);
    body[3] = static_cast<std::uint8_t>(n);
}

/// A server frame of a `size`-byte flood body, numbered 0.
Bytes NewFloodFrame(std::size_t size) {
    if (size < 4) throw std::invalid_argument("a flood body holds at least its 4-byte number");
    Bytes body(size);
    for (std::size_t i = 4; i < size; ++i) body[i] = static_cast<std::uint8_t>(i % 251);
    return net::frame::EncodeServerFrame(body);
}

/// One TCP client, sent frames until it goes.
struct FloodSession : std::enable_shared_from_this<FloodSession> {
    FloodSession(tcp::socket s, std::size_t body) : socket(std::move(s)), frame(NewFloodFrame(body)) {}
    tcp::socket socket;
    Bytes frame;
    std::uint32_t sent = 0;
    std::array<std::uint8_t, 4096> sink{};

    void Start() {
        SendNext();
        Drain();
    }
    void SendNext() {
        NumberFloodFrame(frame, ++sent);
        asio::async_write(socket, asio::buffer(frame),
                          [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                              if (!ec) self->SendNext();
                          });
    }
    void Drain() {
        socket.async_read_some(asio::buffer(sink),
                               [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                                   if (ec) {
                                       asio::error_code ignored;
                                       self->socket.close(ignored);
                                       return;
                                   }
                                   self->Drain();
                               });
    }
};
}  // namespace

struct FloodServer::State : std::enable_shared_from_this<FloodServer::State> {
    State(asio::io_context& io, FloodServerOptions o)
        : acceptor(io), udp_socket(io), options(o), datagram_frame(NewFloodFrame(o.datagram_bytes)) {}

    tcp::acceptor acceptor;
    udp::socket udp_socket;
    FloodServerOptions options;
    std::vector<std::weak_ptr<FloodSession>> sessions;
    std::array<std::uint8_t, 65536> received{};
    udp::endpoint sender;
    udp::endpoint target;
    bool flooding_udp = false;
    Bytes datagram_frame;  // a server frame whose body is the datagram
    std::uint32_t datagrams_sent = 0;

    void Accept() {
        acceptor.async_accept([self = shared_from_this()](const asio::error_code& ec, tcp::socket s) {
            if (ec) return;
            asio::error_code ignored;
            s.set_option(tcp::no_delay(true), ignored);
            auto session = std::make_shared<FloodSession>(std::move(s), self->options.frame_bytes);
            std::erase_if(self->sessions, [](const auto& w) { return w.expired(); });
            self->sessions.push_back(session);
            session->Start();
            self->Accept();
        });
    }
    void Receive() {
        udp_socket.async_receive_from(asio::buffer(received), sender,
                                      [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                                          if (ec == asio::error::operation_aborted) return;
                                          if (!ec) {
                                              self->target = self->sender;
                                              if (!self->flooding_udp) {
                                                  self->flooding_udp = true;
                                                  self->SendDatagram();
                                              }
                                          }
                                          self->Receive();
                                      });
    }
    void SendDatagram() {
        NumberFloodFrame(datagram_frame, ++datagrams_sent);
        udp_socket.async_send_to(
            asio::buffer(datagram_frame.data() + net::frame::kServerHeaderSize, options.datagram_bytes),
            target, [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                if (ec == asio::error::operation_aborted || !self->udp_socket.is_open()) return;
                self->SendDatagram();  // a refused send is skipped
            });
    }
    void Stop() {
        asio::error_code ignored;
        acceptor.close(ignored);
        udp_socket.close(ignored);
        for (const auto& w : sessions)
            if (const auto s = w.lock()) s->socket.close(ignored);
        sessions.clear();
    }
};

FloodServer::FloodServer(asio::io_context& io, FloodServerOptions options) {
    if (options.frame_bytes < 4 || options.frame_bytes > net::frame::MaxMessageSize())
        throw std::invalid_argument("--frame-bytes must be 4.." +
                                    std::to_string(net::frame::MaxMessageSize()));
    if (options.datagram_bytes < 4 || options.datagram_bytes > kMaxDatagram)
        throw std::invalid_argument("--datagram-bytes must be 4.." + std::to_string(kMaxDatagram));
    state_ = std::make_shared<State>(io, options);
    const auto loopback = asio::ip::make_address_v4("127.0.0.1");
    const tcp::endpoint tcp_at(loopback, options.tcp_port);
    state_->acceptor.open(tcp_at.protocol());
    state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state_->acceptor.bind(tcp_at);
    state_->acceptor.listen();
    state_->udp_socket.open(udp::v4());
    state_->udp_socket.bind(udp::endpoint(loopback, options.udp_port));
    state_->Accept();
    state_->Receive();
}

FloodServer::~FloodServer() {
    if (state_) state_->Stop();
}

std::uint16_t FloodServer::tcp_port() const {
    return state_->acceptor.local_endpoint().port();
}

std::uint16_t FloodServer::udp_port() const {
    return state_->udp_socket.local_endpoint().port();
}

void FloodServer::Stop() {
    state_->Stop();
}

}  // namespace hollin::devserver
