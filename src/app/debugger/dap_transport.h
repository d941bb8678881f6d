#pragma once
// The debugger's connection: one client at a time on 127.0.0.1, messages framed as the Debug Adapter
// Protocol frames them ("Content-Length: N" headers, a blank line, N bytes of JSON).
//
// A thread of its own runs the socket. The main thread takes the client's events (it connected, a
// message, it went) in order with Next, and sends with Send. Both ways are bounded: a message larger
// than kMaxMessage or headers longer than kMaxHeader end the connection; with kMaxQueued messages
// waiting for the main thread the transport stops reading until it takes some (TCP then slows the
// client); a client that leaves more than kMaxUnsent bytes unread is disconnected. A second client
// while one is connected is refused (its connection closed at once). Only local programs can connect.
//
// Next, Send and Disconnect are for one thread (the main thread); the notify callback runs on the
// transport's thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hollin::app {

class DapTransport {
  public:
    static constexpr std::size_t kMaxMessage = 16 * 1024 * 1024;
    static constexpr std::size_t kMaxHeader = 8 * 1024;
    static constexpr std::size_t kMaxQueued = 256;
    static constexpr std::size_t kMaxUnsent = 64 * 1024 * 1024;

    struct Event {
        enum class Kind { Connected, Message, Disconnected };
        Kind kind;
        std::string text;  // the message; why the client went
    };

    /// Listens on 127.0.0.1:port (0: a free port). Throws std::runtime_error when it cannot.
    explicit DapTransport(std::uint16_t port);
    ~DapTransport();
    DapTransport(const DapTransport&) = delete;
    DapTransport& operator=(const DapTransport&) = delete;

    std::uint16_t Port() const;

    /// The next event, waiting at most `timeout` for one (zero: not at all).
    std::optional<Event> Next(std::chrono::milliseconds timeout);
    /// Sends a message to the client connected now; without one it is dropped.
    void Send(std::string message);
    /// Ends the connection of the client connected now (after what was sent before).
    void Disconnect();
    /// Called on the transport's thread after each event it queues.
    void SetNotify(std::function<void()> notify);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace hollin::app
