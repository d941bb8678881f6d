#include "net/socket_client.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "core/app_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/main_io.h"
#include "engine/base/pending_io.h"
#include "net/byte_buffer_object.h"
#include "net/frame_format.h"
#include "net/network_events.h"
#include "net/network_limits.h"
#include "net/protocal.h"

namespace hollin::net {

namespace {

using asio::ip::tcp;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kUserDisconnected = "user disconnected!";

bool OsSupportsIpv6() {
    // Probes once per process by opening and closing an IPv6 socket, and keeps the answer.
    static const bool supported = [] {
        const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }();
    return supported;
}

/// The send and receive time-outs and no small-packet coalescing, on an open socket.
void SetSocketOptions(tcp::socket& socket) {
    const auto ms = SocketClient::kSocketTimeout.count();
    // Splits the milliseconds into whole seconds and the rest in microseconds: 1500 becomes 1 s
    // and 500000 µs.
    const timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // A failure is ignored, since the connection works without this option too.
    asio::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
}

void CloseBuffer(const engine::Ref<ByteBufferObject>& buffer) {
    // The script may have closed the buffer while its frame was waiting, and a raw send has no
    // buffer here at all.
    if (buffer && !buffer->IsClosed()) buffer->Close();
}

/// One frame or block of raw bytes waiting to be written, and what to do once it has been.
struct PendingWrite {
    // Owned by the entry, because the socket reads straight from this memory until the write
    // completes.
    Bytes bytes;
    engine::Ref<ByteBufferObject> close_after;  // the buffer of a framed send; empty for raw sends
};

/// The most queued writes handed to the socket in one gathered write.
constexpr std::size_t kMaxGather = 64;

/// One connection: its attempt, and once established its read loop and writes.
struct Connection {
    explicit Connection(asio::io_context& io) : socket(io), timer(io), resolver(io) {}

    tcp::socket socket;
    asio::steady_timer timer;  // the connect time-out
    tcp::resolver resolver;
    engine::PendingIo::Token attempt_token;
    bool attempt_finished = false;
    bool abandoned = false;  // its socket was closed while the attempt ran
    bool live = false;       // connected and not ended
    bool ended = false;
    bool cancelled = false;           // Close asked its read loop to end
    bool read_paused = false;         // its read loop waits for room in the queue or for the next turn
    // A deque, because push_back leaves references to existing elements valid while a running
    // write points into their bytes.
    std::deque<PendingWrite> writes;  // in call order; the first `in_flight` are being written
    std::size_t in_flight = 0;
    engine::PendingIo::Token writes_token;  // open while writes are queued
};

/// The iOS look-up of a host's IPv6 addresses, raced against its time-out.
struct Lookup {
    explicit Lookup(asio::io_context& io) : timer(io), resolver(io) {}
    asio::steady_timer timer;
    tcp::resolver resolver;
    engine::PendingIo::Token token;
    bool done = false;
};

}  // namespace

struct SocketClient::Core : std::enable_shared_from_this<Core> {
    asio::io_context& io = engine::MainIo::Context();
    std::shared_ptr<Connection> client;     // the current connection or attempt
    std::shared_ptr<Connection> read_loop;  // the connection whose read loop started last
    std::shared_ptr<Lookup> lookup;         // the iOS look-up in progress
    ServerFrameReader reader;               // the reassembly buffer, which reads go straight into
    std::vector<NetworkEvent> received;     // the messages of the read being taken, queued together
    std::uint64_t read_turn = 0;            // the main I/O turn that read_in_turn counts for
    std::size_t read_in_turn = 0;           // bytes read in that turn
    std::uint32_t SequenceID = 1;
    bool is_connecting = false;
    bool is_ipv6 = false;
    bool ipv6_failed = false;

    bool Connected() const { return client && client->live; }
    // The test by which handlers recognise that their connection has been ended or replaced.
    bool Current(const std::shared_ptr<Connection>& conn) const { return conn == client && !conn->ended; }

    void ConnectServer(const std::string& host, int port) {
        if (is_connecting) return;
        // A live connection is not left running behind the new one.
        if (client) OnDisconnected(DisType::Exception, kUserDisconnected);
        client.reset();
        is_ipv6 = false;
        if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer && OsSupportsIpv6() &&
            !ipv6_failed) {
            StartLookup(host, port);
            return;
        }
        StartAttempt(host, port, /*ipv6=*/false, host);
    }

    void StartLookup(const std::string& host, int port) {
        is_connecting = true;
        // The time-out and the resolver race each other, and both end in FinishLookup.
        auto lk = std::make_shared<Lookup>(io);
        lookup = lk;
        lk->token = engine::PendingIo::Open("look-up of " + host);
        lk->timer.expires_after(kLookupTimeout);
        lk->timer.async_wait([self = shared_from_this(), lk, host, port](const asio::error_code& ec) {
            // Cancelling the timer also completes the wait, but with an error, so only a real
            // expiry gets through.
            if (!ec) self->FinishLookup(lk, std::nullopt, host, port);
        });
        // The service "0" is a filler: only the address is taken from the results, and
        // StartAttempt receives the port separately.
        lk->resolver.async_resolve(host, "0",
                                   [self = shared_from_this(), lk, host, port](
                                       const asio::error_code& ec, tcp::resolver::results_type r) {
                                       std::optional<std::string> v6;
                                       if (!ec) {
                                           for (const auto& entry : r) {
                                               const asio::ip::address a = entry.endpoint().address();
                                               if (a.is_v6() && a.to_string() != "::1") {
                                                   v6 = a.to_string();
                                                   break;
                                               }
                                           }
                                       }
                                       // A failed look-up goes on over IPv4, where the same host meets its
                                       // own failure.
                                       self->FinishLookup(lk, std::move(v6), host, port);
                                   });
    }

    void FinishLookup(const std::shared_ptr<Lookup>& lk, std::optional<std::string> v6,
                      const std::string& host, int port) {
        // Cancelling the loser still runs its handler, which comes back here; without this check a
        // second attempt would start.
        if (lk->done) return;
        lk->done = true;
        lk->timer.cancel();
        lk->resolver.cancel();
        if (lookup != lk) return;  // abandoned; a late result is ignored
        lookup.reset();
        is_connecting = false;
        // The original host goes along beside the numeric address, so that a failed IPv6 attempt
        // can start again from the name the caller gave.
        if (v6)
            StartAttempt(*v6, port, /*ipv6=*/true, host);
        else
            StartAttempt(host, port, /*ipv6=*/false, host);
        lk->token.Close();  // after the attempt opened its own, so no frame slips between them
    }

    void StartAttempt(const std::string& attempt_host, int port, bool ipv6, const std::string& caller_host) {
        auto conn = std::make_shared<Connection>(io);
        // Installed before anything can fail, so that OnDisconnected finds this connection and
        // ends it when the attempt is refused below.
        client = conn;
        is_ipv6 = ipv6;
        asio::error_code ec;
        // Opened before the resolver runs, so that the options are in place before connecting and
        // a system refusal shows at once.
        conn->socket.open(ipv6 ? tcp::v6() : tcp::v4(), ec);
        if (!ec) SetSocketOptions(conn->socket);
        is_connecting = true;
        engine::Log::Warning("sending connecting ..." + attempt_host + ":" + std::to_string(port));
        std::string refusal;
        if (ec)
            refusal = ec.message();
        else if (attempt_host.empty())
            refusal = "the host is empty";
        else if (port < 0 || port > 65535)
            refusal = "the port " + std::to_string(port) + " is outside 0-65535";
        // A refusal is reported as an Exception event, not thrown. Port 70000, for example, ends
        // here with "the port 70000 is outside 0-65535".
        if (!refusal.empty()) {
            OnDisconnected(DisType::Exception, "tcp connect failed!.." + refusal);
            return;
        }
        conn->attempt_token =
            engine::PendingIo::Open("connect to " + attempt_host + ":" + std::to_string(port));
        // Started once per attempt, so the limit covers the name look-up and all the addresses
        // tried together.
        conn->timer.expires_after(kConnectTimeout);
        conn->timer.async_wait(
            [self = shared_from_this(), conn, caller_host, port](const asio::error_code& e) {
                if (!e) self->FinishAttempt(conn, false, caller_host, port);
            });
        // Limits the results to the address family of the socket opened above. The port is given
        // as digits, so numeric_service spares a look-up of service names.
        conn->resolver.async_resolve(ipv6 ? tcp::v6() : tcp::v4(), attempt_host, std::to_string(port),
                                     tcp::resolver::numeric_service,
                                     [self = shared_from_this(), conn, caller_host, port](
                                         const asio::error_code& e, tcp::resolver::results_type r) {
                                         if (e)
                                             self->FinishAttempt(conn, false, caller_host, port);
                                         else
                                             self->ConnectNext(conn, std::move(r), 0, caller_host, port);
                                     });
    }

    /// Tries the addresses of the look-up in order, as one attempt.
    void ConnectNext(const std::shared_ptr<Connection>& conn, tcp::resolver::results_type results,
                     std::size_t index, const std::string& caller_host, int port) {
        if (conn->attempt_finished) return;
        // With two addresses that both fail, the third call arrives with index 2 and ends the
        // attempt. The abandoned flag ends it earlier, before a closed socket would be opened
        // again.
        if (conn->abandoned || conn->ended || index >= results.size()) {
            FinishAttempt(conn, false, caller_host, port);
            return;
        }
        auto it = results.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(index));
        const tcp::endpoint endpoint = it->endpoint();
        // The first address uses the socket from StartAttempt; later ones find it closed after the
        // failed connect and need a new one, with the options set again.
        if (!conn->socket.is_open()) {
            asio::error_code ec;
            conn->socket.open(endpoint.protocol(), ec);
            if (ec) {
                FinishAttempt(conn, false, caller_host, port);
                return;
            }
            SetSocketOptions(conn->socket);
        }
        conn->socket.async_connect(endpoint, [self = shared_from_this(), conn, results, index, caller_host,
                                              port](const asio::error_code& ec) {
            if (!ec) {
                self->FinishAttempt(conn, true, caller_host, port);
                return;
            }
            // The error may come from the time-out or a disconnect closing the socket, in which
            // case no further address is tried.
            if (conn->attempt_finished) return;
            asio::error_code ignored;
            conn->socket.close(ignored);
            self->ConnectNext(conn, results, index + 1, caller_host, port);
        });
    }

    void FinishAttempt(const std::shared_ptr<Connection>& conn, bool ok, const std::string& caller_host,
                       int port) {
        if (conn->attempt_finished) return;
        conn->attempt_finished = true;
        conn->timer.cancel();
        conn->resolver.cancel();
        engine::PendingIo::Token token = std::move(conn->attempt_token);  // closes on return
        if (!Current(conn)) {
            asio::error_code ignored;
            conn->socket.close(ignored);
            return;
        }
        is_connecting = false;
        if (ok && !conn->abandoned && conn->socket.is_open()) {
            conn->live = true;
            NetworkEvents::Add(Protocal::Connect);
            SequenceID = 1;
            reader.Clear();  // bytes left over from an earlier connection are discarded
            read_loop = conn;
            ContinueReading(conn);
        } else if (is_ipv6) {
            ipv6_failed = true;
            asio::error_code ignored;
            conn->socket.close(ignored);
            client.reset();
            ConnectServer(caller_host, port);
        } else {
            OnDisconnected(DisType::Disconnect, "tcp connect failed! server is offline!");
        }
    }

    void StartRead(const std::shared_ptr<Connection>& conn, std::size_t room) {
        const ServerFrameReader::ReadSpace space = reader.PrepareRead(room);
        const std::array<asio::mutable_buffer, 2> buffers{
            asio::buffer(space.body_rest.data(), space.body_rest.size()),
            asio::buffer(space.after.data(), space.after.size())};
        conn->socket.async_read_some(
            buffers, [self = shared_from_this(), conn](const asio::error_code& ec, std::size_t n) {
                self->OnRead(conn, ec, n);
            });
    }

    void OnRead(const std::shared_ptr<Connection>& conn, const asio::error_code& ec, std::size_t n) {
        if (!Current(conn)) return;
        if (conn->cancelled) {
            OnDisconnected(DisType::Exception, kUserDisconnected);
        } else if (ec == asio::error::eof || (!ec && n < 1)) {
            OnDisconnected(DisType::Disconnect, "BytesRead < 1");
        } else if (ec) {
            OnDisconnected(DisType::Exception, ec.message());
        } else {
            try {
                reader.Received(n, [this](ServerFrameReader::Body& body) {
                    received.push_back(NetworkEvent{Protocal::Message, body.Take()});
                });
            } catch (const std::exception& e) {
                // The messages before the refused length still go to the scripts, ahead of the ending.
                NetworkEvents::AddAll(received);
                reader.Clear();
                OnDisconnected(DisType::Exception, e.what());
                return;
            }
            NetworkEvents::AddAll(received);
            CountRead(n);
            ContinueReading(conn);
        }
    }

    void CountRead(std::size_t n) {
        const std::uint64_t turn = engine::MainIo::Turn();
        if (turn != read_turn) {
            read_turn = turn;
            read_in_turn = 0;
        }
        read_in_turn += n;
    }

    /// Starts the next read unless the bounds of network_limits.h say to wait: for room in the queue
    /// when the messages queued and the partial frame fill the receive buffer (the server then waits
    /// on TCP's own flow control), or for the next turn when this one has read its share.
    void ContinueReading(const std::shared_ptr<Connection>& conn) {
        conn->read_paused = false;
        if (!Current(conn) || conn->cancelled) return;
        const std::size_t cap = NetworkLimits::receive_buffer_bytes.Get();
        const std::size_t queued = NetworkEvents::QueuedBytes();
        const std::size_t partial = reader.Buffered();
        const auto resume = [weak = weak_from_this(), conn] {
            if (const std::shared_ptr<Core> self = weak.lock();
                self && self->read_loop == conn && conn->read_paused)
                self->ContinueReading(conn);
        };
        if (queued > 0 && queued + partial >= cap) {
            // Once the queue is down to half the buffer, or low enough that the condition above no
            // longer holds (empty, when the partial frame alone fills the buffer).
            const std::size_t room = partial < cap ? std::min(cap / 2, cap - partial - 1) : 0;
            conn->read_paused = true;
            NetworkEvents::WhenAtMost(room, resume);
            return;
        }
        const std::size_t share = NetworkLimits::read_bytes_per_turn.Get();
        const std::size_t read_now = engine::MainIo::Turn() == read_turn ? read_in_turn : 0;
        if (read_now >= share) {
            conn->read_paused = true;
            engine::MainIo::RunNextTurn(resume);
            return;
        }
        // As much as the bounds leave room for, within MIN_READ..MAX_READ.
        const std::size_t room = std::min(cap - std::min(cap, queued + partial), share - read_now);
        StartRead(conn, std::clamp(room, MIN_READ, MAX_READ));
    }

    void Enqueue(const std::shared_ptr<Connection>& conn, PendingWrite write) {
        conn->writes.push_back(std::move(write));
        if (!conn->writes_token.IsOpen()) conn->writes_token = engine::PendingIo::Open("sends to the server");
        // Only one async_write may run on the socket at a time, or the pieces of two could mix.
        // While one is running the entry just waits, and OnWritten picks it up.
        if (conn->in_flight == 0) WriteQueued(conn);
    }

    /// Hands the queued writes to the socket as one gathered write, in call order.
    void WriteQueued(const std::shared_ptr<Connection>& conn) {
        // If 100 writes are waiting, 64 go out now and the other 36 when OnWritten calls again.
        conn->in_flight = std::min(conn->writes.size(), kMaxGather);
        std::vector<asio::const_buffer> buffers;
        buffers.reserve(conn->in_flight);
        // These only point at the queued bytes, so the entries must stay in the deque until
        // OnWritten removes them.
        for (std::size_t i = 0; i < conn->in_flight; ++i)
            buffers.push_back(asio::buffer(conn->writes[i].bytes));
        asio::async_write(conn->socket, buffers,
                          [self = shared_from_this(), conn](const asio::error_code& ec, std::size_t) {
                              self->OnWritten(conn, ec);
                          });
    }

    void OnWritten(const std::shared_ptr<Connection>& conn, const asio::error_code& ec) {
        // Takes out exactly the entries that were being written; those queued in the meantime stay
        // behind them.
        std::vector<PendingWrite> done(
            std::make_move_iterator(conn->writes.begin()),
            std::make_move_iterator(conn->writes.begin() + static_cast<std::ptrdiff_t>(conn->in_flight)));
        conn->writes.erase(conn->writes.begin(),
                           conn->writes.begin() + static_cast<std::ptrdiff_t>(conn->in_flight));
        conn->in_flight = 0;
        // If the read side has already ended the connection, the failure is not reported a second
        // time.
        if (ec && Current(conn)) OnDisconnected(DisType::Exception, "tcp send failed!.." + ec.message());
        // Done after a failed write too, so a framed buffer is closed whatever became of its
        // frame.
        for (const PendingWrite& w : done) CloseBuffer(w.close_after);
        // Entries wait only while a write is running, and closing the socket completes that write,
        // so an ended connection's queue is emptied here. It belongs to the connection, so a newer
        // one is not affected.
        if (conn->ended) {
            // The socket is gone: what waited behind these writes is dropped.
            for (const PendingWrite& w : conn->writes) CloseBuffer(w.close_after);
            conn->writes.clear();
        }
        if (conn->writes.empty())
            conn->writes_token.Close();
        else
            WriteQueued(conn);
    }

    std::uint32_t SendMessage(const engine::Ref<ByteBufferObject>& buffer) {
        if (!buffer) throw std::invalid_argument("SendMessage: the buffer is nil");
        Bytes body = buffer->ToBytes();
        // Refused before an ID is used: at ID 5 the call returns 5 and the next frame still
        // carries 5.
        if (body.size() > frame::kMaxClientBody) {
            engine::Log::Error("tcp send refused: a body of " + std::to_string(body.size()) +
                               " bytes is longer than a frame can carry (" +
                               std::to_string(frame::kMaxClientBody) + ")");
            NetworkEvents::Add(Protocal::MessageFailed, std::move(body));
            return SequenceID;
        }
        // Encoded from the ID before it goes up, so the first frame of a connection carries 1. The
        // body stays whole for the failure event below.
        Bytes frame = frame::EncodeClientFrame(SequenceID, body);
        ++SequenceID;
        // The ID has been used up even though nothing is sent. The buffer stays open on this path,
        // and the event carries its bytes.
        if (!Connected()) {
            NetworkEvents::Add(Protocal::MessageFailed, std::move(body));
            return SequenceID;
        }
        // The entry shares the buffer until OnWritten closes it.
        Enqueue(client, PendingWrite{std::move(frame), buffer});
        return SequenceID;
    }

    void RawSendMessage(ByteBuffer& buffer) {
        // Sent as it is, with no frame and no sequence ID, and the buffer is left open.
        Bytes bytes = buffer.ToBytes();
        if (!Connected()) {
            if (client) {
                // Unlike SendMessage, a raw send gives up an attempt that is still running. The
                // flag is needed because ConnectNext would take the closed socket for one failed
                // address and open another.
                client->abandoned = true;
                asio::error_code ignored;
                client->socket.close(ignored);
            }
            NetworkEvents::Add(Protocal::MessageFailed, std::move(bytes));
            return;
        }
        Enqueue(client, PendingWrite{std::move(bytes), {}});
    }

    void Close() {
        const std::shared_ptr<Connection> loop = read_loop;
        if (!loop || loop->ended) return;
        loop->cancelled = true;
        if (loop->read_paused) {
            // No read is pending to see the request: the loop ends here.
            loop->read_paused = false;
            if (Current(loop)) OnDisconnected(DisType::Exception, kUserDisconnected);
            return;
        }
        asio::error_code ignored;
        loop->socket.cancel(ignored);
    }

    /// Ends the current connection, attempt or look-up.
    void OnDisconnected(DisType dis, const std::string& msg) {
        is_connecting = false;
        // Taken out of `client` first, so that the connection no longer counts as current while it
        // is shut down.
        if (const std::shared_ptr<Connection> c = std::exchange(client, nullptr)) {
            c->live = false;
            c->ended = true;
            // Makes the handlers of the timer, resolver and connect return early when the
            // cancellations below complete them.
            c->attempt_finished = true;
            c->timer.cancel();
            c->resolver.cancel();
            c->attempt_token.Close();
            asio::error_code ignored;
            c->socket.close(ignored);
        }
        // Marked as done, so that a late look-up result cannot start an attempt after the
        // disconnect.
        if (const std::shared_ptr<Lookup> lk = std::exchange(lookup, nullptr)) {
            lk->done = true;
            lk->timer.cancel();
            lk->resolver.cancel();
            lk->token.Close();
        }
        // Numbering starts again at 1 for the next connection, whatever IDs were used before.
        SequenceID = 1;
        NetworkEvents::Add(dis == DisType::Exception ? Protocal::Exception : Protocal::Disconnect);
        engine::Log::Warning("Connection was closed:>" + msg);
    }
};

SocketClient::SocketClient() : core_(std::make_shared<Core>()) {}

SocketClient::~SocketClient() {
    // Harmless after an earlier OnRemove: with no client and no look-up left, no second event is
    // queued.
    OnRemove();
}

void SocketClient::OnRegister() {
    core_->reader.Clear();
}

void SocketClient::OnRemove() {
    if (core_->client || core_->lookup) core_->OnDisconnected(DisType::Exception, kUserDisconnected);
    // Lets go of the finished connection; Close then does nothing until another one is
    // established.
    core_->read_loop.reset();
    core_->reader.Clear();
}

bool SocketClient::connected() const {
    return core_->Connected();
}

bool SocketClient::connecting() const {
    return core_->is_connecting;
}

void SocketClient::SendConnect() {
    ConnectServer(core::AppConst::SocketAddress, core::AppConst::SocketPort);
}

void SocketClient::ConnectServer(const std::string& host, int port) {
    core_->ConnectServer(host, port);
}

std::uint32_t SocketClient::SendMessage(const engine::Ref<ByteBufferObject>& buffer) {
    return core_->SendMessage(buffer);
}

void SocketClient::RawSendMessage(ByteBuffer& buffer) {
    core_->RawSendMessage(buffer);
}

void SocketClient::Close() {
    core_->Close();
}

std::uint32_t SocketClient::CheckSum(std::uint32_t sec_id, std::span<const std::uint8_t> body) {
    return frame::CheckSum(sec_id, body);
}

// Reverses the lowest len bytes and drops those above: 0x1234 with len 2 gives 0x34 after the
// first round and 0x3412 after the second. A len of 0 gives 0.
std::uint64_t SocketClient::ChangeEndian(std::uint64_t val, int len) {
    std::uint64_t result = 0;
    for (int i = 0; i < len; ++i) {
        result = (result << 8) | (val & 0xFF);
        val >>= 8;
    }
    return result;
}

std::int64_t SocketClient::RemainingBytes() const {
    return 0;
}

std::size_t SocketClient::BufferedBytes() const {
    return core_->reader.Buffered();
}

std::uint32_t SocketClient::SequenceID() const {
    // The ID the next framed send will carry, not the last one sent.
    return core_->SequenceID;
}

}  // namespace hollin::net
