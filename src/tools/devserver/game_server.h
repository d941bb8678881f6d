#pragma once
// The development game server: TCP and UDP on 127.0.0.1, one thread.
//
// TCP: reads client frames (net/frame_format.h), checks each frame's checksum and that its sequence ID
// is the one expected (1 for a new connection, then one more each frame) and logs the outcome of both
// for every frame; a wrong one is logged as such and the connection goes on, expecting the ID after the
// one received. Each message body is answered by the reply rules in server frames. With the handshake on,
// the handshake runs first and later bodies are decrypted before the rules see them and replies
// encrypted (handshake.h). A frame whose length cannot be a client frame ends that connection.
// UDP: each datagram is answered with the same rules, in datagrams to its sender.
//
// What it reads is bounded: a client frame is at most 65,537 bytes, a datagram at most 65,536, and at
// most kMaxConnections clients are served at once (more are closed at once, with a log line).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tools/devserver/reply_rules.h"

namespace asio {
class io_context;
}

namespace hollin::devserver {

struct Session;

struct GameServerOptions {
    /// 0 picks a free port.
    std::uint16_t tcp_port = 0;
    std::uint16_t udp_port = 0;
    bool handshake = false;
    ReplyRules rules;
    /// Stop once this many TCP connections have ended (0: run until stopped).
    int connections = 0;
    /// Called once when the server stops.
    std::function<void()> on_stop;
};

class GameServer {
  public:
    static constexpr int kMaxConnections = 64;
    using LogLine = std::function<void(const std::string& line)>;

    /// Binds both sockets on 127.0.0.1 (std::system_error when a port is taken) and starts serving on
    /// `io`; every event of note goes to `log`.
    GameServer(asio::io_context& io, GameServerOptions options, LogLine log);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    std::uint16_t tcp_port() const;
    std::uint16_t udp_port() const;
    /// Closes the listening sockets and every connection; `io` then runs out of work.
    void Stop();

  private:
    friend struct Session;
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace hollin::devserver
