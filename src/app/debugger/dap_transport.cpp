/*
 * Carries framed messages between one TCP client and the main thread. Reading is a chain of
 * callbacks on the transport's thread: ReadHeader finds the length, ReadBody gathers the bytes,
 * Deliver queues the message and starts the next header. In the other direction Send and
 * Disconnect post work to that thread, where Write and WriteNext send one message at a time. The
 * client's state is touched on the transport's thread alone and needs no lock, while the event
 * queue, the paused client and the notify callback are shared under the mutex. Failures on a
 * connection end in Close, which queues the Disconnected event.
 */
#include "app/debugger/dap_transport.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <asio/buffers_iterator.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

namespace hollin::app {

namespace {
using asio::ip::tcp;

/// The Content-Length of a header block, or nullopt when it has none that reads as a length.
std::optional<std::size_t> ContentLength(const std::string& headers) {
    // Goes through the block line by line and compares names in lower case, so "content-length:
    // 42" and "Content-Length: 42" both give 42. Lines without a colon, such as the blank one at
    // the end, are passed over.
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find("\r\n", start);
        if (end == std::string::npos) end = headers.size();
        const std::string line = headers.substr(start, end - start);
        start = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name != "content-length") continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t") + 1);
        // Twelve digits at most keep stoull from overflowing and throwing; the caller checks the
        // real limit. A sign or a blank inside the number fails the digit test.
        if (value.empty() || value.size() > 12 ||
            !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        return static_cast<std::size_t>(std::stoull(value));
    }
    return std::nullopt;
}
}  // namespace

// Everything the two threads share. The thread and the posted handlers hold plain references to
// it, so it has to live until the destructor has joined the thread.
struct DapTransport::State {
    /// The client connected now. Transport thread only.
    struct Client {
        // The buffer's limit has room for the longest header and the largest body together; a read
        // that would grow it beyond that ends in an error.
        explicit Client(tcp::socket s) : socket(std::move(s)), in(kMaxHeader + kMaxMessage) {}
        tcp::socket socket;
        asio::streambuf in;
        std::deque<std::string> out;  // the front one is being written
        // Bytes in out, the message being written included.
        std::size_t unsent = 0;
        bool writing = false;
        bool closing = false;  // close once what was sent is out
        bool open = true;
    };

    asio::io_context io;
    // Keeps io.run from returning in a moment when no operation is pending.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard{io.get_executor()};
    tcp::acceptor acceptor{io};
    std::shared_ptr<Client> current;  // transport thread only
    std::shared_ptr<Client> paused;   // a client whose reading waits for room in the queue; guarded
    std::thread thread;

    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Event> events;      // guarded by mutex
    std::function<void()> notify;  // guarded by mutex

    // The callback is copied under the lock and called after it is released, so it may itself use
    // the queue without a deadlock. The event is queued first, so whoever is woken finds it.
    void Push(Event e) {
        std::function<void()> tell;
        {
            std::lock_guard lock(mutex);
            events.push_back(std::move(e));
            tell = notify;
        }
        ready.notify_all();
        if (tell) tell();
    }

    // Each completed accept starts the next one, so the chain goes on while a client is connected.
    // Closing the acceptor completes it with operation_aborted, and that ends the chain.
    void Accept() {
        acceptor.async_accept([this](std::error_code ec, tcp::socket socket) {
            if (ec) {
                if (ec != asio::error::operation_aborted) Accept();
                return;
            }
            if (current) {
                // One client at a time.
                std::error_code ignored;
                socket.close(ignored);
            } else {
                current = std::make_shared<Client>(std::move(socket));
                // Queued before the first read starts, so the main thread sees Connected ahead of
                // the client's messages.
                Push({Event::Kind::Connected, {}});
                ReadHeader(current);
            }
            Accept();
        });
    }

    // The open flag makes a second call do nothing, so a read and a write that both fail produce
    // one Disconnected event. The client is taken by value because a caller may pass current
    // itself, which is reset in here.
    void Close(std::shared_ptr<Client> c, std::string why) {
        if (!c->open) return;
        c->open = false;
        std::error_code ignored;
        c->socket.shutdown(tcp::socket::shutdown_both, ignored);
        c->socket.close(ignored);
        if (current == c) current.reset();
        {
            std::lock_guard lock(mutex);
            // Without this, Next could later restart reading for a client that is gone.
            if (paused == c) paused.reset();
        }
        Push({Event::Kind::Disconnected, std::move(why)});
    }

    void ReadHeader(std::shared_ptr<Client> c) {
        asio::async_read_until(c->socket, c->in, "\r\n\r\n", [this, c](std::error_code ec, std::size_t n) {
            if (ec) {
                Close(c, ec == asio::error::eof ? "the client closed the connection" : ec.message());
                return;
            }
            // The buffer is sized for a body too, so it alone would let a far longer header
            // through.
            if (n > kMaxHeader) {
                Close(c, "the client's message headers are too long");
                return;
            }
            const auto begin = asio::buffers_begin(c->in.data());
            const std::string headers(begin, begin + static_cast<std::ptrdiff_t>(n));
            // The read may have fetched bytes beyond the blank line. Only the header's n bytes are
            // removed; the rest is the start of the body and stays in the buffer.
            c->in.consume(n);
            const auto length = ContentLength(headers);
            if (!length) {
                Close(c, "a message without a Content-Length");
                return;
            }
            if (*length > kMaxMessage) {
                Close(c, "a message of " + std::to_string(*length) + " bytes (at most " +
                             std::to_string(kMaxMessage) + ")");
                return;
            }
            ReadBody(c, *length);
        });
    }

    void ReadBody(std::shared_ptr<Client> c, std::size_t length) {
        const std::size_t have = c->in.size();
        if (have >= length) {
            Deliver(c, length);
            return;
        }
        // Reads just what is missing: with a length of 100 and 30 bytes already buffered, 70 more.
        asio::async_read(
            c->socket, c->in, asio::transfer_exactly(length - have),
            [this, c, length](std::error_code ec, std::size_t) {
                if (ec) {
                    Close(c, ec == asio::error::eof ? "the client closed the connection" : ec.message());
                    return;
                }
                Deliver(c, length);
            });
    }

    void Deliver(const std::shared_ptr<Client>& c, std::size_t length) {
        const auto begin = asio::buffers_begin(c->in.data());
        std::string body(begin, begin + static_cast<std::ptrdiff_t>(length));
        c->in.consume(length);
        bool full = false;
        {
            std::lock_guard lock(mutex);
            // Counts the message about to be pushed: with 255 events waiting, this one makes 256
            // and reading pauses. The client is marked before the push, since the main thread
            // could otherwise empty the queue first and nobody would restart the reading.
            full = events.size() + 1 >= kMaxQueued;
            if (full) paused = c;
        }
        Push({Event::Kind::Message, std::move(body)});
        if (!full) ReadHeader(c);  // else reading goes on once the main thread takes some
    }

    void Write(std::string framed) {
        const std::shared_ptr<Client> c = current;
        if (!c || c->closing) return;
        if (c->unsent + framed.size() > kMaxUnsent) {
            Close(c, "the client does not read what is sent to it");
            return;
        }
        c->unsent += framed.size();
        c->out.push_back(std::move(framed));
        // One write at a time: overlapping writes on a socket could mix their bytes. If one is
        // running, its completion picks this message up.
        if (!c->writing) WriteNext(c);
    }

    void WriteNext(std::shared_ptr<Client> c) {
        if (c->out.empty()) {
            c->writing = false;
            if (c->closing) Close(c, "the debugger ended the connection");
            return;
        }
        c->writing = true;
        // The buffer points into the front string, which therefore stays in the deque until the
        // write completes. Appending to a deque does not move its elements.
        asio::async_write(c->socket, asio::buffer(c->out.front()),
                          [this, c](std::error_code ec, std::size_t) {
                              if (ec) {
                                  Close(c, ec.message());
                                  return;
                              }
                              c->unsent -= c->out.front().size();
                              c->out.pop_front();
                              WriteNext(c);
                          });
    }
};

// The first step to fail sets ec and the later ones are skipped. The throw comes before the thread
// exists, so there is nothing to join.
DapTransport::DapTransport(std::uint16_t port) : state_(std::make_shared<State>()) {
    State& s = *state_;
    std::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec) s.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message());
    s.Accept();
    s.thread = std::thread([&s] { s.io.run(); });
}

// The teardown is posted because the acceptor and current belong to the transport's thread.
// Stopping the context drops messages not yet written, and no Disconnected event is queued.
DapTransport::~DapTransport() {
    State& s = *state_;
    asio::post(s.io, [&s] {
        std::error_code ignored;
        s.acceptor.close(ignored);
        if (s.current) {
            s.current->socket.close(ignored);
            s.current.reset();
        }
        s.guard.reset();
        s.io.stop();
    });
    if (s.thread.joinable()) s.thread.join();
    std::lock_guard lock(s.mutex);
    s.paused.reset();
}

std::uint16_t DapTransport::Port() const {
    std::error_code ec;
    // With port 0 the system picks the port, and this is where the chosen one can be read.
    const auto endpoint = state_->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

std::optional<DapTransport::Event> DapTransport::Next(std::chrono::milliseconds timeout) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    if (s.events.empty() && timeout.count() > 0)
        s.ready.wait_for(lock, timeout, [&s] { return !s.events.empty(); });
    if (s.events.empty()) return std::nullopt;
    Event e = std::move(s.events.front());
    s.events.pop_front();
    // Reading restarts well below the limit, when 127 events or fewer are left, so it does not
    // stop and start at every message. paused is cleared in the same step, so one restart is
    // posted; two reads on one buffer would corrupt the framing.
    if (s.paused && s.events.size() < kMaxQueued / 2) {
        std::shared_ptr<State::Client> c = std::move(s.paused);
        s.paused.reset();
        asio::post(s.io, [&s, c] {
            if (c->open) s.ReadHeader(c);
        });
    }
    return e;
}

void DapTransport::Send(std::string message) {
    // The length counts bytes, not characters.
    std::string framed = "Content-Length: " + std::to_string(message.size()) + "\r\n\r\n";
    framed += message;
    State& s = *state_;
    asio::post(s.io, [&s, framed = std::move(framed)]() mutable { s.Write(std::move(framed)); });
}

void DapTransport::Disconnect() {
    State& s = *state_;
    asio::post(s.io, [&s] {
        // Runs behind the sends posted earlier. While a write is in progress the flag alone is
        // set, and WriteNext closes once the queue is empty.
        if (!s.current) return;
        s.current->closing = true;
        if (!s.current->writing) s.Close(s.current, "the debugger ended the connection");
    });
}

void DapTransport::SetNotify(std::function<void()> notify) {
    std::lock_guard lock(state_->mutex);
    state_->notify = std::move(notify);
}

}  // namespace hollin::app
