#pragma once
// The flood server: a game server that sends valid messages without pause, to see what a client does
// when its server outruns it. TCP and UDP on 127.0.0.1, one thread.
//
// TCP: every accepted connection gets server frames (net/frame_format.h) of `frame_bytes` body bytes,
// one after the other for as long as it stays open; what the client sends is read and dropped. UDP: the
// first datagram from an address makes it the target, and datagrams of `datagram_bytes` go to it without
// pause (a send the system refuses is skipped). Body number n (1, 2, ... on each connection, and for
// the datagrams) is n as 4 bytes big-endian, then the byte i % 251 at each offset i from 4 on, so a
// client can check that every one arrived whole and in order.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace asio {
class io_context;
}

namespace hollin::devserver {

struct FloodServerOptions {
    /// 0 picks a free port.
    std::uint16_t tcp_port = 0;
    std::uint16_t udp_port = 0;
    std::size_t frame_bytes = 60000;
    std::size_t datagram_bytes = 60000;
};

class FloodServer {
  public:
    /// Binds both sockets on 127.0.0.1 (std::system_error when a port is taken) and starts serving on
    /// `io`. Throws std::invalid_argument for a body size below 4 or above what its channel carries.
    FloodServer(asio::io_context& io, FloodServerOptions options);
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    std::uint16_t tcp_port() const;
    std::uint16_t udp_port() const;
    /// Closes every socket; `io` then runs out of work.
    void Stop();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace hollin::devserver
