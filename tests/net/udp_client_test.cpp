// The UDP client against real peers on 127.0.0.1: datagrams from the server are queued whole and in
// order from the receive worker, datagrams from anyone else are dropped, and closing or reconnecting
// leaves exactly one socket receiving.

#include "net/udp_socket_client.h"

#include <chrono>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/network_limits.h"
#include "net/protocal.h"
#include "net_fixture.h"

namespace hollin::net::testing {
namespace {

using ::testing::ElementsAre;

class UdpClientTest : public NetTest {
  protected:
    /// Connects the client to `server` and has the server learn the client's port from a first datagram.
    std::uint16_t ConnectTo(UdpPeer& server) {
        client.Connect("127.0.0.1", server.port());
        client.SendMessage(Bytes("hello"));
        auto got = server.Receive();
        EXPECT_TRUE(got);
        if (!got) return 0;
        EXPECT_EQ(got->first, Bytes("hello"));
        EXPECT_EQ(got->second, client.LocalPort());
        return got->second;
    }

    /// Waits for one datagram to be queued and expects it to be the only one, with these bytes.
    static void ExpectOnlyDatagram(const ByteVec& bytes) {
        ASSERT_TRUE(EventsQueued(1));
        const auto events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].code, Protocal::UdpMessage);
        EXPECT_EQ(events[0].data, bytes);
    }

    UdpSocketClient client;
};

TEST_F(UdpClientTest, DatagramsFromTheServerArriveWholeAndInOrderAndStrangersAreIgnored) {
    UdpPeer server;
    UdpPeer stranger;
    const std::uint16_t client_port = ConnectTo(server);
    ASSERT_NE(client_port, 0);
    server.SendTo(client_port, Bytes("first"));
    stranger.SendTo(client_port, Bytes("not for you"));
    server.SendTo(client_port, {});
    server.SendTo(client_port, Bytes("third"));
    ASSERT_TRUE(EventsQueued(3));
    // The stranger's datagram was sent before the last two of the server's: had it been queued, it
    // would stand before them.
    const auto events = TakeEvents();
    EXPECT_THAT(Codes(events), ElementsAre(Protocal::UdpMessage, Protocal::UdpMessage, Protocal::UdpMessage));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].data, Bytes("first"));
    EXPECT_EQ(events[1].data, ByteVec{}) << "a zero-length datagram is an empty message";
    EXPECT_EQ(events[2].data, Bytes("third"));
}

TEST_F(UdpClientTest, ASecondConnectLeavesOneSocketAndTheOldOneReceivesNothing) {
    UdpPeer server;
    const std::uint16_t old_port = ConnectTo(server);
    const std::uint16_t new_port = ConnectTo(server);
    ASSERT_NE(old_port, new_port);
    server.SendTo(old_port, Bytes("to the old socket"));
    server.SendTo(new_port, Bytes("to the new one"));
    ExpectOnlyDatagram(Bytes("to the new one"));
}

TEST_F(UdpClientTest, SendsBeforeConnectAndAfterCloseDoNothing) {
    UdpPeer server;
    client.SendMessage(Bytes("nobody"));
    EXPECT_FALSE(client.IsOpen());
    const std::uint16_t port = ConnectTo(server);
    client.Close();
    EXPECT_FALSE(client.IsOpen());
    client.SendMessage(Bytes("after close"));
    client.Close();
    server.SendTo(port, Bytes("late"));
    // What the server sends after the close must not arrive; the next connect proves the worker is alive.
    const std::uint16_t again = ConnectTo(server);
    server.SendTo(again, Bytes("fresh"));
    ExpectOnlyDatagram(Bytes("fresh"));
}

TEST_F(UdpClientTest, AnAddressThatIsNotNumericIsRefusedAndLeavesTheClientClosed) {
    UdpPeer server;
    ConnectTo(server);
    EXPECT_THROW(client.Connect("localhost", server.port()), std::invalid_argument);
    EXPECT_FALSE(client.IsOpen());
    EXPECT_THROW(client.Connect("127.0.0.1", 70000), std::invalid_argument);
    EXPECT_FALSE(client.IsOpen());
}

TEST_F(UdpClientTest, ManyDatagramsFromTheWorkerAreHandedOverThroughTheQueue) {
    UdpPeer server;
    const std::uint16_t port = ConnectTo(server);
    constexpr int kCount = 100;
    std::vector<NetworkEvent> taken;
    for (int i = 0; i < kCount; ++i) {
        server.SendTo(port, Bytes(std::to_string(i)));
        // Keep the main thread taking records while the worker adds them, as frames would.
        while (auto e = NetworkEvents::Take()) taken.push_back(std::move(*e));
    }
    ASSERT_TRUE(IoUntil([&] {
        while (auto e = NetworkEvents::Take()) taken.push_back(std::move(*e));
        return taken.size() >= static_cast<std::size_t>(kCount);
    }));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(taken[static_cast<std::size_t>(i)].data, Bytes(std::to_string(i)));
}

// The worker cannot slow its sender down: past the bound a datagram is dropped, counted and named in a
// warning at most once a second (the rest when the socket closes); what was kept arrives in order.
TEST_F(UdpClientTest, DatagramsPastTheBoundAreDroppedCountedAndWarnedOfOnceASecond) {
    constexpr std::size_t kBody = 1000;
    constexpr int kSent = 50, kKept = 4;
    NetworkLimits::receive_buffer_bytes.Set(kKept * (kBody + NetworkLimits::kRecordOverhead));
    UdpPeer server;
    const std::uint16_t port = ConnectTo(server);
    TakeEvents();
    // The worker writes these warnings: they are kept under a lock of the test's own.
    std::mutex lock;
    std::vector<std::string> warnings;
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Warning || !text.starts_with("udp: ")) return;
        std::lock_guard g(lock);
        warnings.emplace_back(text);
    });
    const auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= kSent; ++i) {
        ByteVec body(kBody, static_cast<std::uint8_t>(i));
        server.SendTo(port, body);
    }
    ASSERT_TRUE(IoUntil([&] { return client.DroppedCount() == kSent - kKept; })) << client.DroppedCount();
    EXPECT_EQ(NetworkEvents::QueuedDatagramBytes(), kKept * (kBody + NetworkLimits::kRecordOverhead));
    const std::vector<NetworkEvent> kept = TakeEvents();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kKept));
    for (int i = 0; i < kKept; ++i) EXPECT_EQ(kept[i].data, ByteVec(kBody, static_cast<std::uint8_t>(i + 1)));

    // Room again: the next datagrams are kept.
    server.SendTo(port, Bytes("after"));
    ASSERT_TRUE(EventsQueued(1));
    EXPECT_EQ(TakeEvents()[0].data, Bytes("after"));

    client.Close();
    engine::Log::RemoveListener(listener);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::uint64_t named = 0;
    std::string last;
    const std::regex form(R"(udp: (\d+) datagram\(s\) dropped since the last warning \((\d+) in all\))");
    std::lock_guard g(lock);
    for (const std::string& w : warnings) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(w, m, form)) << w;
        named += std::stoull(m[1].str());
        last = m[2].str();
    }
    EXPECT_EQ(named, static_cast<std::uint64_t>(kSent - kKept)) << "every drop is named once";
    EXPECT_EQ(last, std::to_string(kSent - kKept));
    EXPECT_LE(warnings.size(), 2 + static_cast<std::size_t>(seconds)) << "at most one a second, and the rest";
}

}  // namespace
}  // namespace hollin::net::testing
