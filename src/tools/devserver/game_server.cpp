/*
 * Serves TCP clients and UDP datagrams on the loopback address, answers them by the reply rules
 * and logs each step. GameServer is a thin handle on a shared State, which accepts connections and
 * receives datagrams by starting the next operation from the handler of the last. In a Session,
 * bytes read pass through the frame reader to OnFrame, then to the handshake or the rules, and
 * replies join a queue written one at a time. Pending handlers hold shared pointers, which keep
 * State and sessions alive until they have run. There are no locks, so a single thread must run
 * the io context.
 */
#include "tools/devserver/game_server.h"

#include <array>
#include <deque>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/write.hpp>

#include "net/frame_format.h"
#include "tools/devserver/handshake.h"

namespace hollin::devserver {

namespace {
using asio::ip::tcp;
using asio::ip::udp;

std::string Endpoint(const udp::endpoint& e) {
    return e.address().to_string() + ":" + std::to_string(e.port());
}
}  // namespace

struct Session;

// Kept apart from GameServer so that handlers still queued when the GameServer is destroyed find
// their data intact. The io context is held by reference and has to outlive them.
struct GameServer::State : std::enable_shared_from_this<GameServer::State> {
    State(asio::io_context& io, GameServerOptions o, LogLine l)
        : io(io), acceptor(io), udp_socket(io), options(std::move(o)), log(std::move(l)) {}

    asio::io_context& io;
    tcp::acceptor acceptor;
    udp::socket udp_socket;
    GameServerOptions options;
    LogLine log;
    // Weak, because a session lives through its own pending handlers and itself holds the State;
    // the map only serves to count and to reach the open ones.
    std::map<int, std::weak_ptr<Session>> sessions;
    int next_id = 1;
    // Counts sessions that were started; a connection turned away at the limit does not add to it.
    int ended = 0;
    bool stopped = false;
    // Larger than any UDP payload over IPv4 (at most 65507 bytes), so a datagram is never cut
    // short.
    std::array<std::uint8_t, 65536> datagram{};
    // Overwritten, like `datagram`, by the next receive, so replies must go out before Receive is
    // called again.
    udp::endpoint sender;

    void Accept();
    void Receive();
    void OnSessionEnded(int id);
    void Stop();
};

/// One TCP client.
struct Session : std::enable_shared_from_this<Session> {
    Session(std::shared_ptr<GameServer::State> state, tcp::socket socket, int id)
        : state(std::move(state)), socket(std::move(socket)), id(id) {}

    std::shared_ptr<GameServer::State> state;
    tcp::socket socket;
    int id;
    net::ClientFrameReader reader;
    std::uint32_t expected_sequence = 1;
    std::array<std::uint8_t, 8192> buffer{};
    // A deque leaves its elements in place when more are pushed at the back, so the buffer being
    // written stays valid.
    std::deque<net::FrameBytes> writes;  // the front one is being written
    std::optional<Handshake> handshake;
    bool closing = false;  // close once the writes are out
    bool ended = false;

    void Log(const std::string& line) const { state->log(fmt::format("tcp #{}: {}", id, line)); }

    // The session must already be owned by a shared_ptr, as the handlers call shared_from_this.
    // The challenge is queued before the replies of the connect rules, so it is the first frame
    // the client gets.
    void Start() {
        asio::error_code ec;
        const tcp::endpoint peer = socket.remote_endpoint(ec);
        Log("connected from " +
            (ec ? std::string("?") : peer.address().to_string() + ":" + std::to_string(peer.port())));
        if (state->options.handshake) {
            handshake.emplace();
            Log("handshake: challenge sent");
            SendFrame(handshake->Challenge());
        }
        Run(state->options.rules.ForConnect(), {});
        // A close rule on connect may already have ended the session. If its replies are still
        // being written, reading goes on, but OnFrame ignores what arrives.
        if (!ended) Read();
    }

    void Read() {
        socket.async_read_some(
            asio::buffer(buffer),
            [self = shared_from_this()](const asio::error_code& ec, std::size_t n) { self->OnRead(ec, n); });
    }

    void OnRead(const asio::error_code& ec, std::size_t n) {
        // End closes the socket, which completes a pending read with an error; that error is not a
        // client failure and is not logged.
        if (ended) return;
        if (ec) {
            Log(ec == asio::error::eof ? "the client closed the connection" : "read failed: " + ec.message());
            End();
            return;
        }
        try {
            reader.Append(std::span<const std::uint8_t>(buffer.data(), n),
                          [this](net::ClientFrame&& frame) { OnFrame(std::move(frame)); });
        } catch (const net::FrameError& e) {
            Log(std::string(e.what()) + "; closing the connection");
            End();
            return;
        }
        if (!ended) Read();
    }

    void OnFrame(net::ClientFrame frame) {
        // One read can bring several frames, so some may follow the one that caused the close;
        // they get no answer.
        if (closing || ended) return;
        const std::uint32_t want_sum = net::frame::CheckSum(frame.sequence, frame.body);
        const std::string sum =
            frame.checksum == want_sum
                ? "checksum ok"
                : fmt::format("checksum WRONG (got {:08X}, expected {:08X})", frame.checksum, want_sum);
        const std::string seq = frame.sequence == expected_sequence
                                    ? "sequence ok"
                                    : fmt::format("sequence WRONG (expected {})", expected_sequence);
        Log(fmt::format("frame {} with {} bytes: {}, {}", frame.sequence, frame.body.size(), sum, seq));
        // Follows the client's number instead of counting frames: if 7 arrives where 3 was
        // expected, the next expected is 8, so one gap is reported once. A wrong checksum or
        // sequence is only logged, and the frame is still handled.
        expected_sequence = frame.sequence + 1;

        // Until the secret is agreed, bodies go to the handshake and never reach the rules. Its
        // messages are queued before the close, so a refusal still gets out.
        if (handshake && !handshake->Agreed()) {
            Handshake::Step step = handshake->OnMessage(frame.body);
            Log(step.note);
            for (const auto& body : step.send) SendFrame(body);
            if (step.close) CloseAfterWrites();
            return;
        }
        if (handshake) {
            std::optional<Bytes> plain = handshake->Decrypt(frame.body);
            if (!plain) {
                Log("the body does not decrypt with the agreed secret; ignored");
                return;
            }
            Log(fmt::format("decrypted to {} bytes", plain->size()));
            Run(state->options.rules.ForMessage(*plain), *plain);
            return;
        }
        Run(state->options.rules.ForMessage(frame.body), frame.body);
    }

    // Actions run in order and a close ends the list, so "close; echo" sends nothing. A drop does
    // nothing by itself and later actions still run. On connect the message is empty, so an echo
    // there sends an empty body.
    void Run(const std::vector<Action>& actions, std::span<const std::uint8_t> message) {
        for (const Action& a : actions) {
            switch (a.kind) {
                case Action::Kind::Echo:
                    Reply(message);
                    break;
                case Action::Kind::Send:
                    Reply(a.bytes);
                    break;
                case Action::Kind::Close:
                    CloseAfterWrites();
                    return;
                case Action::Kind::Drop:
                    break;
            }
        }
    }

    // Only rule replies come through here. The handshake's messages go straight to SendFrame, so
    // its last one is not encrypted a second time when the secret is already agreed.
    void Reply(std::span<const std::uint8_t> body) {
        if (handshake && handshake->Agreed())
            SendFrame(handshake->Encrypt(body));
        else
            SendFrame(body);
    }

    void SendFrame(std::span<const std::uint8_t> body) {
        Log(fmt::format("sends {} bytes", body.size()));
        writes.push_back(net::frame::EncodeServerFrame(body));
        // A size of 1 means that no write was under way. Of three frames sent in a row, the first
        // starts the write and the handler in WriteFront sends the other two in turn.
        if (writes.size() == 1) WriteFront();
    }

    void WriteFront() {
        asio::async_write(socket, asio::buffer(writes.front()),
                          [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                              // The front frame is removed only now, since the write used its
                              // memory until this point.
                              self->writes.pop_front();
                              if (self->ended) return;
                              if (ec) {
                                  self->Log("write failed: " + ec.message());
                                  self->End();
                              } else if (!self->writes.empty()) {
                                  self->WriteFront();
                              } else if (self->closing) {
                                  self->End();
                              }
                          });
    }

    // With frames still queued, the write handler ends the session after the last of them.
    void CloseAfterWrites() {
        closing = true;
        if (writes.empty()) End();
    }

    void End() {
        if (ended) return;
        // Set before OnSessionEnded, which may stop the whole server and so reach End again. The
        // callers hold a shared pointer, so the session outlives its removal from the map.
        ended = true;
        asio::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        state->OnSessionEnded(id);
    }
};

void GameServer::State::Accept() {
    acceptor.async_accept([self = shared_from_this()](const asio::error_code& ec, tcp::socket socket) {
        // Stop closes the acceptor, which completes the pending accept with an error; returning
        // here ends the chain. Other errors are logged and accepting goes on.
        if (self->stopped) return;
        if (ec) {
            self->log("tcp: accept failed: " + ec.message());
        } else {
            const int id = self->next_id++;
            if (static_cast<int>(self->sessions.size()) >= kMaxConnections) {
                self->log(
                    fmt::format("tcp #{}: more than {} connections at once; closed", id, kMaxConnections));
                asio::error_code ignored;
                socket.close(ignored);
            } else {
                auto session = std::make_shared<Session>(self, std::move(socket), id);
                // Must come before Start, which can end the session at once and erase this entry;
                // added afterwards, a dead entry would stay and count toward the limit.
                self->sessions.emplace(id, session);
                session->Start();
            }
        }
        self->Accept();
    });
}

void GameServer::State::Receive() {
    udp_socket.async_receive_from(
        asio::buffer(datagram), sender,
        [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
            if (self->stopped) return;
            if (ec) {
                self->log("udp: receive failed: " + ec.message());
            } else {
                const std::span<const std::uint8_t> message(self->datagram.data(), n);
                self->log(fmt::format("udp: {} bytes from {}", n, Endpoint(self->sender)));
                for (const Action& a : self->options.rules.ForMessage(message)) {
                    std::span<const std::uint8_t> reply;
                    if (a.kind == Action::Kind::Echo)
                        reply = message;
                    else if (a.kind == Action::Kind::Send)
                        reply = a.bytes;
                    else
                        continue;
                    asio::error_code send_ec;
                    // This send is synchronous, so `reply`, which may point into `datagram`, and
                    // `sender` are done with before the next receive reuses them.
                    self->udp_socket.send_to(asio::buffer(reply.data(), reply.size()), self->sender, 0,
                                             send_ec);
                    self->log(send_ec ? "udp: send failed: " + send_ec.message()
                                      : fmt::format("udp: sends {} bytes to {}", reply.size(),
                                                    Endpoint(self->sender)));
                }
            }
            self->Receive();
        });
}

// With a limit of 2, the second session to end stops the server, and sessions still open are
// closed with it.
void GameServer::State::OnSessionEnded(int id) {
    sessions.erase(id);
    ++ended;
    log(fmt::format("tcp #{}: closed", id));
    if (options.connections > 0 && ended >= options.connections) {
        log(fmt::format("served {} connection(s); stopping", ended));
        Stop();
    }
}

void GameServer::State::Stop() {
    if (stopped) return;
    stopped = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    udp_socket.close(ignored);
    // A copy, because each End erases its entry from `sessions` while the loop runs. `stopped` is
    // already set, so a Stop called from there returns at once.
    auto open = sessions;
    for (auto& [id, weak] : open)
        if (auto s = weak.lock()) s->End();
    if (options.on_stop) options.on_stop();
}

// The socket calls here throw on failure, for instance when a port is taken, so a constructed
// server is already listening. The ports are read from state_->options because the parameter has
// been moved from.
GameServer::GameServer(asio::io_context& io, GameServerOptions options, LogLine log)
    : state_(std::make_shared<State>(io, std::move(options), std::move(log))) {
    const auto loopback = asio::ip::address_v4::loopback();
    tcp::endpoint tcp_at(loopback, state_->options.tcp_port);
    state_->acceptor.open(tcp_at.protocol());
    state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state_->acceptor.bind(tcp_at);
    state_->acceptor.listen();
    state_->udp_socket.open(udp::v4());
    state_->udp_socket.bind(udp::endpoint(loopback, state_->options.udp_port));
    state_->Accept();
    state_->Receive();
}

// If the server is still running, this calls on_stop, so whatever that callback refers to must
// still exist.
GameServer::~GameServer() {
    state_->Stop();
}

// Gives the port really bound, even if 0 was asked for. After Stop the socket is closed, the
// lookup fails quietly and the result is 0.
std::uint16_t GameServer::tcp_port() const {
    asio::error_code ec;
    return state_->acceptor.local_endpoint(ec).port();
}

std::uint16_t GameServer::udp_port() const {
    asio::error_code ec;
    return state_->udp_socket.local_endpoint(ec).port();
}

void GameServer::Stop() {
    state_->Stop();
}

}  // namespace hollin::devserver
