#pragma once
// Real peers on 127.0.0.1 for the network tests, driven from the test thread with plain POSIX sockets:
// a TCP server that accepts one client at a time, a listener whose backlog is full (connects to it are
// never answered), a free port that nobody listens on, and UDP peers. Every blocking step is bounded
// (kPeerWait) and fails the test rather than hang; no step assumes how fast the other side is.
//
// NetTest gives each test a fresh engine and core, an empty network event queue, a capture of the engine
// log, and waits that run the main I/O context until a condition holds.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/main_io.h"
#include "engine/base/pending_io.h"
#include "net/frame_format.h"
#include "net/network_events.h"
#include "net/socket_command.h"
#include "support/process_reset.h"
#include "test_bytes.h"

namespace hollin::net::testing {

using ByteVec = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

/// How long a peer waits for the other side before the test fails.
constexpr std::chrono::milliseconds kPeerWait = 10s;

/// A socket descriptor closed when it goes.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~Fd() { Reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

/// Waits until `fd` is ready for `events`, at most kPeerWait.
inline bool WaitFor(int fd, short events, std::chrono::milliseconds limit = kPeerWait) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, static_cast<int>(limit.count())) == 1;
}

inline std::uint16_t LocalPort(int fd) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

inline sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

/// A socket bound to 127.0.0.1 on a free port.
inline Fd BoundSocket(int type) {
    Fd fd(::socket(AF_INET, type, 0));
    const sockaddr_in a = Loopback(0);
    if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
        ADD_FAILURE() << "bind";
    return fd;
}

/// A TCP port on 127.0.0.1 that nobody listens on: bound, its number read, then released.
inline std::uint16_t ClosedPort() {
    Fd fd = BoundSocket(SOCK_STREAM);
    return LocalPort(fd.get());
}

/// A TCP server on 127.0.0.1 serving one client at a time. Sending runs the main I/O context while the
/// socket is full, so a client on the test thread drains it.
class LoopbackServer {
  public:
    LoopbackServer() : listener_(BoundSocket(SOCK_STREAM)) {
        const int on = 1;
        ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::listen(listener_.get(), 16);
        port_ = LocalPort(listener_.get());
    }
    std::uint16_t port() const { return port_; }

    /// Takes the next client (it has connected already, or does within kPeerWait).
    bool Accept() {
        if (!WaitFor(listener_.get(), POLLIN)) return false;
        client_ = Fd(::accept(listener_.get(), nullptr, nullptr));
        const int on = 1;
        ::setsockopt(client_.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return static_cast<bool>(client_);
    }
    /// Writes all of `bytes` to the client.
    void Send(std::span<const std::uint8_t> bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            if (!WritableWhileClientRuns()) {
                ADD_FAILURE() << "the client does not read";
                return;
            }
            const ssize_t n =
                ::send(client_.get(), bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) {
                ADD_FAILURE() << "send: " << std::strerror(errno);
                return;
            }
            at += static_cast<std::size_t>(n);
        }
    }
    /// Writes all of `bytes` to the client from a thread of its own, blocking while the client does not
    /// read (so a client that has stopped reading holds the writer back, as a real server is held);
    /// join the thread before the server goes. The thread stops early when the connection ends.
    std::thread SendFromThread(ByteVec bytes) {
        const int fd = client_.get();
        return std::thread([fd, bytes = std::move(bytes)] {
            std::size_t at = 0;
            while (at < bytes.size()) {
                const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (n <= 0) return;
                at += static_cast<std::size_t>(n);
            }
        });
    }
    /// Reads exactly n bytes from the client; fewer when it closes or stays silent for kPeerWait.
    ByteVec Receive(std::size_t n) {
        ByteVec out(n);
        std::size_t at = 0;
        while (at < n && WaitFor(client_.get(), POLLIN)) {
            const ssize_t got = ::recv(client_.get(), out.data() + at, n - at, 0);
            if (got <= 0) break;
            at += static_cast<std::size_t>(got);
        }
        out.resize(at);
        return out;
    }
    /// Whether the client closed its side (reading gives end of stream within kPeerWait).
    bool ClientClosed() {
        std::uint8_t byte;
        return WaitFor(client_.get(), POLLIN) && ::recv(client_.get(), &byte, 1, 0) == 0;
    }
    /// Closes the connection to the client (the client reads end of stream).
    void CloseClient() { client_.Reset(); }
    /// Resets the connection (the client's read fails).
    void ResetClient() {
        const linger l{1, 0};
        ::setsockopt(client_.get(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
        client_.Reset();
    }

  private:
    /// Waits until the client's socket takes more bytes, running the main I/O context meanwhile: the
    /// client under test reads on this same thread.
    bool WritableWhileClientRuns() {
        const auto end = std::chrono::steady_clock::now() + kPeerWait;
        while (!WaitFor(client_.get(), POLLOUT, 0ms)) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) return false;
            engine::MainIo::RunOneUntil(std::min(end, now + 10ms));
        }
        return true;
    }

    Fd listener_;
    Fd client_;
    std::uint16_t port_ = 0;
};

/// A listener whose accept queue is full and never drained: a connect to it is never answered.
class FullBacklogListener {
  public:
    FullBacklogListener() : listener_(BoundSocket(SOCK_STREAM)) {
        ::listen(listener_.get(), 0);
        port_ = LocalPort(listener_.get());
        // Fill the queue: connect until one connect stays unanswered, which shows the queue is full.
        for (int i = 0; i < 16; ++i) {
            Fd filler(::socket(AF_INET, SOCK_STREAM, 0));
            ::fcntl(filler.get(), F_SETFL, O_NONBLOCK);
            const sockaddr_in a = Loopback(port_);
            ::connect(filler.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a);
            const bool answered = WaitFor(filler.get(), POLLOUT, 300ms);
            fillers_.push_back(std::move(filler));
            if (!answered) {
                full_ = true;
                break;
            }
        }
    }
    std::uint16_t port() const { return port_; }
    bool full() const { return full_; }

  private:
    Fd listener_;
    std::vector<Fd> fillers_;
    std::uint16_t port_ = 0;
    bool full_ = false;
};

/// A UDP socket on 127.0.0.1.
class UdpPeer {
  public:
    UdpPeer() : fd_(BoundSocket(SOCK_DGRAM)) { port_ = LocalPort(fd_.get()); }
    std::uint16_t port() const { return port_; }

    void SendTo(std::uint16_t port, std::span<const std::uint8_t> bytes) {
        const sockaddr_in a = Loopback(port);
        ::sendto(fd_.get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    /// One datagram and the port it came from; empty after kPeerWait.
    std::optional<std::pair<ByteVec, std::uint16_t>> Receive() {
        if (!WaitFor(fd_.get(), POLLIN)) return std::nullopt;
        ByteVec buf(65536);
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const ssize_t got =
            ::recvfrom(fd_.get(), buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &n);
        if (got < 0) return std::nullopt;
        buf.resize(static_cast<std::size_t>(got));
        return std::make_pair(std::move(buf), ntohs(from.sin_port));
    }

  private:
    Fd fd_;
    std::uint16_t port_ = 0;
};

/// `count` server frames of `size` bytes (4 or more): body n, for n = first, first + 1, ..., starts with n
/// (big-endian, 4 bytes).
inline ByteVec NumberedFrames(int count, std::size_t size, int first = 1) {
    ByteVec stream;
    for (int n = first; n < first + count; ++n) {
        ByteVec body(size, 0x77);
        body[0] = static_cast<std::uint8_t>(n >> 24);
        body[1] = static_cast<std::uint8_t>(n >> 16);
        body[2] = static_cast<std::uint8_t>(n >> 8);
        body[3] = static_cast<std::uint8_t>(n);
        frame::AppendServerFrame(stream, body);
    }
    return stream;
}

/// The number a body of NumberedFrames starts with.
inline int NumberOf(const NetworkEvent& e) {
    const ByteVec& b = *e.data;
    return (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
}

/// Every event waiting on the queue, oldest first.
inline std::vector<NetworkEvent> TakeEvents() {
    std::vector<NetworkEvent> out;
    while (auto e = NetworkEvents::Take()) out.push_back(std::move(*e));
    return out;
}

inline std::vector<std::int32_t> Codes(const std::vector<NetworkEvent>& events) {
    std::vector<std::int32_t> codes;
    for (const auto& e : events) codes.push_back(e.code);
    return codes;
}

class NetTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        hollin::testing::ResetProcessState();
        engine::Log::SetEnabled(false);
    }

    /// Runs the main I/O context's handlers until `done` holds; false when it still does not after kPeerWait.
    static bool IoUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kPeerWait;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= end) return false;
            engine::MainIo::RunOneUntil(std::min(end, now + 50ms));
        }
        return true;
    }
    /// Runs I/O until `n` events wait on the queue.
    static bool EventsQueued(std::size_t n) {
        return IoUntil([n] { return NetworkEvents::Count() >= n; });
    }
    /// Waits, as an unthrottled frame would, for every connect and write in flight to finish.
    static void Settle() { engine::PendingIo::WaitForHolders(); }

    /// The warnings logged since the last call.
    std::vector<std::string> TakeWarnings() {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Warning) lines.push_back(line.text);
        log.Clear();
        return lines;
    }

    engine::LogCapture log;
};

}  // namespace hollin::net::testing
