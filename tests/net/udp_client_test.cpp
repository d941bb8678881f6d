// The UDP client against real peers on 127.0.0.1: datagrams from the server are queued whole and in
// order from the receive worker, datagrams from anyone else are dropped, and closing or reconnecting
// leaves exactly one socket receiving.

#include "net/udp_socket_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hollin::net::testing
