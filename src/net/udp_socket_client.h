#pragma once
// Datagrams with one server endpoint beside the TCP connection.
//
// Connect points the client at a server (a numeric IPv4 or IPv6 address and a port), opens a new IPv4
// socket bound to any local address and a port the system picks, and starts receiving. Every datagram
// whose source is exactly the server's address and port is queued as UdpMessage (106) with its bytes;
// datagrams from any other source are dropped and receiving goes on. SendMessage sends bytes as one
// datagram to the server. There is no framing.
//
// A sender cannot be slowed down: a datagram that would take the datagrams waiting for dispatch past
// NetworkLimits::receive_buffer_bytes (network_limits.h) is dropped and counted, and at most one warning
// a second names the count (the rest when the socket closes).
//
// Threads: receive completions run on the client's own worker thread (its own I/O context, started on
// the first Connect and joined when the client is destroyed); Connect, SendMessage and Close run on the
// main thread. The socket and the server endpoint are guarded by one lock that both sides hold while
// they use them; received datagrams reach the main thread only through the network event queue. A
// completion left pending by Close or by a new Connect finds its socket replaced and does nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace hollin::net {

class UdpSocketClient {
  public:
    /// The largest datagram received whole; longer ones are cut to this size by the socket.
    static constexpr std::size_t kMaxDatagram = 65536;

    UdpSocketClient();
    /// Closes the socket and joins the worker thread.
    ~UdpSocketClient();
    UdpSocketClient(const UdpSocketClient&) = delete;
    UdpSocketClient& operator=(const UdpSocketClient&) = delete;

    /// Does nothing (called when the network manager is created).
    void Init() {}
    /// Closes any previous socket, then sets the server endpoint, opens the new socket and starts one
    /// receive. Throws std::invalid_argument, after closing the old socket, for an address that is not a
    /// numeric address or a port outside 0-65535; the client stays closed.
    void Connect(const std::string& address, int port);
    /// Sends the bytes as one datagram to the server; nothing when closed. A failure is logged as an
    /// error and the socket stays open.
    void SendMessage(std::span<const std::uint8_t> bytes);
    /// Closes and drops the socket; nothing when closed.
    void Close();

    /// Whether a socket is open.
    bool IsOpen() const;
    /// The local port of the open socket (0 when closed).
    std::uint16_t LocalPort() const;
    /// Datagrams from the server dropped because the queue held its bound of datagrams.
    std::uint64_t DroppedCount() const;

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace hollin::net
