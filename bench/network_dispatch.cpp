// Small framed messages from a loopback server, delivered to the script function Network.OnSocket by the
// TCP client and the network manager, against a raw loopback reader that only cuts the frames, in the
// same run and from the same server. Each iteration first has the raw reader take one stream, then the
// host take the same stream; both count the messages and sum their first 4 bytes, and an iteration whose
// count or sum is wrong fails the run. Reported: msgs_per_s of each and their ratio.
//
// Two kinds of server: "batched" writes the whole stream in large writes (the client is the only limit),
// "per_message" writes each frame with its own send, as a game server that answers as it goes does.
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
#include <thread>
#include <vector>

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

constexpr int kMessages = 50'000;
constexpr std::size_t kBody = 16;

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

/// The stream: kMessages frames of kBody bytes, each body starting with its index (big-endian).
struct Stream {
    Bytes bytes;
    std::vector<std::size_t> frame_ends;
    std::uint32_t sum = 0;
    Stream() {
        for (std::uint32_t i = 1; i <= kMessages; ++i) {
            Bytes body(kBody, 0x5A);
            body[0] = static_cast<std::uint8_t>(i >> 24);
            body[1] = static_cast<std::uint8_t>(i >> 16);
            body[2] = static_cast<std::uint8_t>(i >> 8);
            body[3] = static_cast<std::uint8_t>(i);
            net::frame::AppendServerFrame(bytes, body);
            frame_ends.push_back(bytes.size());
            sum += i;
        }
    }
};

/// A server thread: each accepted connection gets the whole stream, then the server waits for the client
/// to close.
class StreamServer {
  public:
    StreamServer(const Stream& stream, bool per_message) : stream_(stream), per_message_(per_message) {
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
            if (per_message_) {
                std::size_t start = 0;
                for (std::size_t end : stream_.frame_ends) {
                    SendAll(c, stream_.bytes.data() + start, end - start);
                    start = end;
                }
            } else {
                SendAll(c, stream_.bytes.data(), stream_.bytes.size());
            }
            char byte;
            while (::recv(c, &byte, 1, 0) > 0) {
            }
            ::close(c);
        }
    }
    static void SendAll(int fd, const std::uint8_t* p, std::size_t n) {
        while (n > 0) {
            const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
            if (sent <= 0) return;
            p += sent;
            n -= static_cast<std::size_t>(sent);
        }
    }

    const Stream& stream_;
    bool per_message_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// The baseline: a blocking socket that reads 8192 bytes at a time and cuts frames, nothing more.
std::pair<int, std::uint32_t> RawRead(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Loopback(port);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    net::ServerFrameReader reader;
    std::vector<std::uint8_t> buf(net::SocketClient::MAX_READ);
    int count = 0;
    std::uint32_t sum = 0;
    while (count < kMessages) {
        const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
        if (n <= 0) break;
        reader.Append(std::span<const std::uint8_t>(buf.data(), static_cast<std::size_t>(n)),
                      [&](std::span<const std::uint8_t> body) {
                          ++count;
                          sum += (std::uint32_t{body[0]} << 24) | (std::uint32_t{body[1]} << 16) |
                                 (std::uint32_t{body[2]} << 8) | body[3];
                      });
    }
    ::close(fd);
    return {count, sum};
}

/// The host: a script runtime and a network manager on the framework root object, with an OnSocket that
/// counts and sums like the baseline.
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
        lua->lua()->DoString(R"(
count, sum = 0, 0
Network = {}
function Network.OnSocket(code, buffer)
  if code == 104 then
    count = count + 1
    sum = (sum + buffer:ReadInt()) % 4294967296
  end
end)");
        facade.AddManager<net::NetworkManager>(core::ManagerName::Network);
        net = facade.GetManager<net::NetworkManager>(core::ManagerName::Network);
    }

    std::pair<int, std::uint32_t> Read(std::uint16_t port) {
        lua->lua()->DoString("count, sum = 0, 0");
        net->socket().ConnectServer("127.0.0.1", port);
        int count = 0;
        while (count < kMessages) {
            engine::FrameLoop::RunSettledFrame(1.0f / 60);
            count = static_cast<int>(lua->lua()->DoString("return count")[0].Number());
            if (!net->connected() && net::NetworkEvents::Count() == 0) break;
            // Between frames the loop waits for I/O, as a throttled loop does.
            if (count < kMessages) engine::MainIo::RunOneUntil(std::chrono::steady_clock::now() + 1ms);
        }
        const auto sum = static_cast<std::uint32_t>(lua->lua()->DoString("return sum")[0].Number());
        net->Close();
        engine::FrameLoop::RunSettledFrame(1.0f / 60);
        engine::MainIo::Poll();
        return {count, sum};
    }

    engine::Ref<script::LuaManager> lua;
    engine::Ref<net::NetworkManager> net;
};

Host& TheHost() {
    static Host host;
    return host;
}

void BM_MessagesIntoOnSocket(benchmark::State& state) {
    static const Stream stream;
    const bool per_message = state.range(0) != 0;
    StreamServer server(stream, per_message);
    Host& host = TheHost();
    double raw_seconds = 0, host_seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const auto raw = RawRead(server.port());
        auto t1 = std::chrono::steady_clock::now();
        const auto hosted = host.Read(server.port());
        auto t2 = std::chrono::steady_clock::now();
        if (raw.first != kMessages || raw.second != stream.sum)
            state.SkipWithError("the raw reader lost messages");
        if (hosted.first != kMessages || hosted.second != stream.sum)
            state.SkipWithError("Network.OnSocket did not receive every message");
        raw_seconds += std::chrono::duration<double>(t1 - t0).count();
        host_seconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * kMessages;
    state.counters["raw_msgs_per_s"] = n / raw_seconds;
    state.counters["onsocket_msgs_per_s"] = n / host_seconds;
    state.counters["ratio"] = raw_seconds / host_seconds;
    state.SetLabel(per_message ? "per_message server" : "batched server");
}
BENCHMARK(BM_MessagesIntoOnSocket)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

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
