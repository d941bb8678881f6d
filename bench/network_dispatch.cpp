// Framed messages from a loopback server delivered to the script function Network.OnSocket by the
// TCP client and the network manager, against a reader that cuts the same frames from the same
// server and calls a Lua function per message with the body (one lua_pcall, a fresh string), paired
// (compare.h), at three body sizes: 64 B, 1 KB and 64 KB.
//
// The server thread answers every connection with the whole stream in large writes (so the client
// is the only limit), then waits for the client to close. Both sides run in one process, one
// connection per round, the first alternating: the baseline reads 64 KiB at a time from a blocking
// socket and calls its function with the body; the host side runs frames as an unthrottled player
// does, back to back (waiting for I/O only after a frame that left nothing queued). Both scripts count the
// messages and sum each body's first four bytes (the message's index, big-endian), and a round whose count or
// sum is wrong stops the run. The figure is nanoseconds per message.
//
// Also: the cost of one SendMessage of a 64-byte body on a live connection, the writes it starts included.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <thread>
#include <vector>

#include "binding/lua_api.h"
#include "compare.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "core/manager_name.h"
#include "core/noti_const.h"
#include "engine/base/log.h"
#include "engine/base/main_io.h"
#include "engine/base/pending_io.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "net/byte_buffer_object.h"
#include "net/frame_format.h"
#include "net/net_bindings.h"
#include "net/network_events.h"
#include "net/network_manager.h"
#include "net/socket_client.h"
#include "net/socket_command.h"
#include "script/runtime/binding_catalog.h"
#include "script/runtime/lua_manager.h"

namespace {

using namespace hollin;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

/// A listening socket on 127.0.0.1 at a free port, which it stores in `port`.
int Listen(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Loopback(0);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    ::listen(fd, 8);
    sockaddr_in bound{};
    socklen_t n = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &n);
    port = ntohs(bound.sin_port);
    return fd;
}

/// The stream: `count` frames of `body` bytes, each body starting with its index (big-endian).
struct Stream {
    Bytes bytes;
    int count = 0;
    std::uint32_t sum = 0;
    Stream(int messages, std::size_t body_size) : count(messages) {
        Bytes body(body_size, 0x5A);
        for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(messages); ++i) {
            body[0] = static_cast<std::uint8_t>(i >> 24);
            body[1] = static_cast<std::uint8_t>(i >> 16);
            body[2] = static_cast<std::uint8_t>(i >> 8);
            body[3] = static_cast<std::uint8_t>(i);
            net::frame::AppendServerFrame(bytes, body);
            sum += i;
        }
    }
};

/// A server thread: each accepted connection gets the whole stream, then the server waits for the
/// client to close.
class StreamServer {
  public:
    explicit StreamServer(const Stream& stream) : stream_(stream) {
        fd_ = Listen(port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~StreamServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::uint16_t port() const { return port_; }

  private:
    void Serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            const int on = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            const std::uint8_t* p = stream_.bytes.data();
            std::size_t n = stream_.bytes.size();
            while (n > 0) {
                const ssize_t sent = ::send(c, p, n, MSG_NOSIGNAL);
                if (sent <= 0) break;
                p += sent;
                n -= static_cast<std::size_t>(sent);
            }
            char byte;
            while (::recv(c, &byte, 1, 0) > 0) {
            }
            ::close(c);
        }
    }

    const Stream& stream_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// The baseline's reassembly, the plain way: each read appended to one buffer, every complete frame's
/// body handed out in place, the unfinished tail moved to the front.
class PlainFrameCutter {
  public:
    template <class OnBody>
    void Append(std::span<const std::uint8_t> bytes, OnBody&& on_body) {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        std::size_t at = 0;
        while (pending_.size() - at > net::frame::kServerHeaderSize) {
            const std::uint8_t* p = pending_.data() + at;
            const std::uint32_t length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                         (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
            if (length > net::frame::MaxMessageSize()) std::abort();
            if (pending_.size() - at - net::frame::kServerHeaderSize < length) break;
            on_body(std::span<const std::uint8_t>(p + net::frame::kServerHeaderSize, length));
            at += net::frame::kServerHeaderSize + length;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    }

  private:
    Bytes pending_;
};

// What each side's script does with a message: count it and add the body's first four bytes.
constexpr const char* kScript = R"(
count, sum = 0, 0
Network = {}
function Network.OnSocket(code, buffer)
  if code == 104 then
    count = count + 1
    sum = (sum + buffer:ReadInt()) % 4294967296
  end
end
local byte = string.byte
function raw_on_message(code, body)
  if code == 104 then
    count = count + 1
    local a, b, c, d = byte(body, 1, 4)
    sum = (sum + ((a * 256 + b) * 256 + c) * 256 + d) % 4294967296
  end
end)";

/// The host: a script runtime and a network manager on the framework root object, with the script
/// above. The baseline calls raw_on_message in the same VM.
class Host {
  public:
    Host() {
        engine::Log::SetEnabled(false);
        engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
        script::BindingCatalog::Set("ByteBuffer", net::RegisterByteBufferBindings);
        script::BindingCatalog::Set("NetworkManager", net::RegisterNetworkManagerBindings);
        auto& facade = core::AppFacade::Instance();
        facade.RegisterCommand(core::NotiConst::DISPATCH_MESSAGE, core::CommandOf<net::SocketCommand>());
        facade.AddManager<script::LuaManager>(core::ManagerName::Lua);
        lua = facade.GetManager<script::LuaManager>(core::ManagerName::Lua);
        lua->lua()->Start();
        lua->lua()->DoString(kScript);
        facade.AddManager<net::NetworkManager>(core::ManagerName::Network);
        net = facade.GetManager<net::NetworkManager>(core::ManagerName::Network);
        lua_State* L = lua->lua()->L();
        lua_getglobal(L, "raw_on_message");
        raw_handler = luaL_ref(L, LUA_REGISTRYINDEX);
    }

    /// Resets the script's count and sum.
    void Reset() { lua->lua()->DoString("count, sum = 0, 0"); }
    std::pair<int, std::uint32_t> Result() {
        const auto r = lua->lua()->DoString("return count, sum");
        return {static_cast<int>(r[0].Number()), static_cast<std::uint32_t>(r[1].Number())};
    }
    int Count() { return static_cast<int>(lua->lua()->DoString("return count")[0].Number()); }

    /// The host's way: frames until every message has reached Network.OnSocket.
    void Receive(std::uint16_t port, int messages) {
        net->socket().ConnectServer("127.0.0.1", port);
        int count = 0;
        while (count < messages) {
            engine::FrameLoop::RunSettledFrame(1.0f / 60);
            count = Count();
            if (!net->connected() && net::NetworkEvents::Count() == 0) break;
            // An unthrottled player runs its frames back to back, each polling for I/O; a frame that
            // left nothing to dispatch is followed here by a wait for I/O instead of empty frames.
            if (count < messages && net::NetworkEvents::Count() == 0)
                engine::MainIo::RunOneUntil(std::chrono::steady_clock::now() + 1ms);
        }
    }
    /// Closes the connection and lets its end be dispatched, outside the timing.
    void Disconnect() {
        net->Close();
        engine::FrameLoop::RunSettledFrame(1.0f / 60);
        engine::MainIo::Poll();
        engine::FrameLoop::RunSettledFrame(1.0f / 60);
    }

    /// The baseline: a blocking socket read 64 KiB at a time, the frames cut, and raw_on_message
    /// called with each body as a fresh string.
    void RawReceive(std::uint16_t port, int messages) {
        lua_State* L = lua->lua()->L();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = Loopback(port);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        PlainFrameCutter reader;
        std::vector<std::uint8_t> buf(64 * 1024);
        int count = 0;
        while (count < messages) {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n <= 0) break;
            reader.Append(std::span<const std::uint8_t>(buf.data(), static_cast<std::size_t>(n)),
                          [&](std::span<const std::uint8_t> body) {
                              ++count;
                              lua_rawgeti(L, LUA_REGISTRYINDEX, raw_handler);
                              lua_pushinteger(L, 104);
                              lua_pushlstring(L, reinterpret_cast<const char*>(body.data()), body.size());
                              if (lua_pcall(L, 2, 0, 0) != 0) {
                                  std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
                                  std::abort();
                              }
                          });
        }
        ::close(fd);
    }

    engine::Ref<script::LuaManager> lua;
    engine::Ref<net::NetworkManager> net;
    int raw_handler = LUA_NOREF;
};

Host& TheHost() {
    static Host host;
    return host;
}

void CompareMessages(benchmark::State& state, int messages, std::size_t body, const char* job,
                     double target) {
    const Stream stream(messages, body);
    StreamServer server(stream);
    Host& host = TheHost();
    hollin::bench::Comparison c(job, "frames cut, one lua_pcall each",
                                {"ns", 1e9, static_cast<double>(messages)}, target);
    for (auto _ : state) {
        std::pair<int, std::uint32_t> hosted, raw;
        c.Round(
            [&] {
                host.Reset();
                const double t = hollin::bench::Seconds([&] { host.Receive(server.port(), messages); });
                hosted = host.Result();
                host.Disconnect();
                return t;
            },
            [&] {
                host.Reset();
                const double t = hollin::bench::Seconds([&] { host.RawReceive(server.port(), messages); });
                raw = host.Result();
                return t;
            });
        const std::pair<int, std::uint32_t> expected{stream.count, stream.sum};
        if (!hollin::bench::Check(state, raw == expected, "the baseline lost messages") ||
            !hollin::bench::Check(state, hosted == expected,
                                  "Network.OnSocket did not receive every message"))
            break;
    }
    c.Report(state);
}

void BM_CompareMessages64(benchmark::State& state) {
    CompareMessages(state, 50'000, 64, "TCP message to Network.OnSocket, 64 B bodies", 2.0);
}
BENCHMARK(BM_CompareMessages64)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_CompareMessages1K(benchmark::State& state) {
    CompareMessages(state, 20'000, 1024, "TCP message to Network.OnSocket, 1 KB bodies", 1.5);
}
BENCHMARK(BM_CompareMessages1K)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_CompareMessages64K(benchmark::State& state) {
    CompareMessages(state, 1'000, 64 * 1024, "TCP message to Network.OnSocket, 64 KB bodies", 1.3);
}
BENCHMARK(BM_CompareMessages64K)->Iterations(15)->Unit(benchmark::kMillisecond);

/// A server that reads and drops everything, for the send benchmark.
class SinkServer {
  public:
    SinkServer() {
        fd_ = Listen(port_);
        thread_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::vector<char> buf(1 << 16);
            for (ssize_t got; (got = ::recv(c, buf.data(), buf.size(), 0)) > 0;) received += got;
            ::close(c);
        });
    }
    ~SinkServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::uint16_t port() const { return port_; }
    std::atomic<long long> received{0};

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

void BM_SendMessage64(benchmark::State& state) {
    SinkServer sink;
    {
        net::SocketClient client;
        client.ConnectServer("127.0.0.1", sink.port());
        engine::PendingIo::WaitForHolders();
        if (!client.connected()) state.SkipWithError("no connection");
        const Bytes body(64, 0x42);
        std::int64_t sent = 0;
        for (auto _ : state) {
            auto buffer = engine::MakeRef<net::ByteBufferObject>();
            buffer->WriteBytesNoLenth(body);
            benchmark::DoNotOptimize(client.SendMessage(buffer));
            // The writes the sends started complete here, inside the timing, as the next frame's poll would.
            if (++sent % 256 == 0) engine::MainIo::Poll();
        }
        engine::PendingIo::WaitForHolders();
        net::NetworkEvents::Clear();
        state.counters["bytes_per_send"] = static_cast<double>(net::frame::kClientHeaderSize + body.size());
    }
    engine::MainIo::Poll();
}
BENCHMARK(BM_SendMessage64);

}  // namespace
