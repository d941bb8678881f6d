// The TCP session client against real peers on 127.0.0.1: the client's frames byte for byte, the
// sequence IDs, the reassembly of the server's stream, and every way a connection ends, each with its
// event and its log line.

#include "net/socket_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "net/byte_buffer_object.h"
#include "net/frame_format.h"
#include "net/network_limits.h"
#include "net/protocal.h"
#include "net_fixture.h"

namespace hollin::net::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The bytes go in with no length in front of them, so the body that reaches the wire is exactly
// what the test passed. Keep the returned reference if the test asks later whether the client
// closed the buffer.
engine::Ref<ByteBufferObject> BufferOf(const ByteVec& bytes) {
    auto b = engine::MakeRef<ByteBufferObject>();
    b->WriteBytesNoLenth(bytes);
    return b;
}

// The line logged when an attempt begins. A retry logs it again, so the tests count attempts by
// counting these lines.
std::string Connecting(const std::string& host, int port) {
    return "sending connecting ..." + host + ":" + std::to_string(port);
}

// What follows this prefix is the reason the connection or the attempt ended, and the tests
// compare it word for word.
constexpr const char* kClosed = "Connection was closed:>";

// Events and warnings pile up in state shared with NetTest, and TakeEvents and TakeWarnings empty
// it. A test therefore takes what one step caused before it starts the next; otherwise the exact
// ElementsAre lists would also see the leftovers.
class SocketClientTest : public NetTest {
  protected:
    /// Connects the client to the server and takes the Connect event.
    void ConnectTo(LoopbackServer& server) {
        client.ConnectServer("127.0.0.1", server.port());
        Settle();
        ASSERT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Connect));
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(client.connected());
        // Drops the "sending connecting" line of this connect, so a later TakeWarnings gives just
        // what the test itself provoked.
        TakeWarnings();
    }

    // Belongs to the fixture, while the servers are locals of the test bodies, so the client is
    // still there when a server goes out of scope.
    SocketClient client;
};

// SendMessage returns the sequence ID the next frame will carry, not the one just used: the first
// call sends 1 and returns 2, the second sends 2 and returns 3.
TEST_F(SocketClientTest, FramesCarryLengthChecksumSequenceAndBodyAndRestartAtOneAfterAReconnect) {
    LoopbackServer server;
    ConnectTo(server);

    // Checksum of 61 62 63 with sequence 1: start from 1 + the addend, then shift in the bytes last first.
    std::uint32_t c = 1 + frame::CheckAddend();
    // The byte order matters: 63 goes in first and is shifted twice more, 61 goes in last and is
    // not shifted again. The sum is 32 bits wide, so bits pushed past the top are lost.
    c = (c << 1) ^ 0x63;
    c = (c << 1) ^ 0x62;
    c = (c << 1) ^ 0x61;
    // The expected bytes are put together by hand, high byte first, so that a mistake in the
    // encoder cannot also hide in the expectation.
    const ByteVec sum = {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                         static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    // The length field is two bytes and does not count itself: 4 bytes of checksum + 4 of sequence
    // + 3 of body = 11 = 0x0B. The whole frame is then 13 bytes, which is what Receive asks for
    // below.
    ByteVec expected = Hex("00 0B");
    expected.insert(expected.end(), sum.begin(), sum.end());
    const ByteVec tail = Hex("00 00 00 01 61 62 63");
    expected.insert(expected.end(), tail.begin(), tail.end());

    const auto first = BufferOf(Hex("61 62 63"));
    EXPECT_EQ(client.SendMessage(first), 2u);
    const auto second = BufferOf(Hex("61 62 63"));
    EXPECT_EQ(client.SendMessage(second), 3u);
    Settle();
    EXPECT_EQ(server.Receive(13), expected) << "the first frame, byte for byte";
    const ByteVec frame2 = server.Receive(13);
    ASSERT_EQ(frame2.size(), 13u);
    // The sequence follows two bytes of length and four of checksum, so it occupies offsets 6 to
    // 9.
    EXPECT_EQ(ByteVec(frame2.begin() + 6, frame2.begin() + 10), Hex("00 00 00 02"));
    EXPECT_TRUE(first->IsClosed() && second->IsClosed()) << "a sent buffer is closed once written";

    // The server goes; a new connection numbers its frames from 1 again.
    server.CloseClient();
    // An orderly close by the peer gives Disconnect. A reset, a refused length and a Close by the
    // user give Exception instead; the tests further down hold them to that.
    ASSERT_TRUE(EventsQueued(1));
    EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Disconnect));
    EXPECT_THAT(TakeWarnings(), ElementsAre(std::string(kClosed) + "BytesRead < 1"));
    // The ID is back at 1 as soon as the connection has ended, before the next connect begins.
    EXPECT_EQ(client.SequenceID(), 1u);
    ConnectTo(server);
    EXPECT_EQ(client.SendMessage(BufferOf(Hex("01"))), 2u);
    Settle();
    const ByteVec again = server.Receive(11);
    ASSERT_EQ(again.size(), 11u);
    EXPECT_EQ(ByteVec(again.begin() + 6, again.begin() + 10), Hex("00 00 00 01"));
    EXPECT_EQ(frame::CheckSum(7, {}), 7 + frame::CheckAddend()) << "an empty body adds nothing";
}

TEST_F(SocketClientTest, AServerFrameSplitAtAnyByteIsDeliveredOnceWhenItsLastByteArrives) {
    LoopbackServer server;
    ConnectTo(server);
    const ByteVec frame = frame::EncodeServerFrame(Bytes("hello"));
    // The frame is 4 bytes of length and 5 of body, so the splits run from 1 to 8: 1 to 3 cut the
    // length, 4 falls between length and body, 5 to 8 cut the body.
    for (std::size_t split = 1; split < frame.size(); ++split) {
        SCOPED_TRACE("split after byte " + std::to_string(split));
        server.Send(std::span(frame).first(split));
        // The second part may be sent only after the client holds exactly the first. Sent too
        // early, TCP could join both parts into one read and the split would go untested.
        ASSERT_TRUE(IoUntil([&] { return client.BufferedBytes() == split; }));
        EXPECT_EQ(NetworkEvents::Count(), 0u);
        server.Send(std::span(frame).subspan(split));
        ASSERT_TRUE(EventsQueued(1));
        const auto events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].code, Protocal::Message);
        EXPECT_EQ(events[0].data, Bytes("hello"));
        EXPECT_EQ(client.BufferedBytes(), 0u);
        // With no frame in progress the count of missing bytes must be back at zero, or the next
        // round would start in the middle of a body.
        EXPECT_EQ(client.RemainingBytes(), 0);
    }
}

TEST_F(SocketClientTest, FramesInOneReadComeOutInOrderAndAPartialOneWaits) {
    LoopbackServer server;
    ConnectTo(server);
    ByteVec stream;
    frame::AppendServerFrame(stream, Bytes("one"));
    frame::AppendServerFrame(stream, Bytes("two"));
    const ByteVec third = frame::EncodeServerFrame(Bytes("three"));
    // Six of the third frame's nine bytes: its whole length field and the first two letters of the
    // body.
    stream.insert(stream.end(), third.begin(), third.begin() + 6);
    server.Send(stream);
    // Both conditions are needed. Two queued events alone would not show that the six bytes of the
    // third frame have arrived and are being kept.
    ASSERT_TRUE(IoUntil([&] { return NetworkEvents::Count() == 2 && client.BufferedBytes() == 6; }));
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].data, Bytes("one"));
    EXPECT_EQ(events[1].data, Bytes("two"));

    server.Send(std::span(third).subspan(6));
    ASSERT_TRUE(EventsQueued(1));
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, Bytes("three"));
}

// A body that does not come whole in one read gets a buffer of its own, of its final size: the next
// read asks for exactly its rest, straight into that buffer, and the body is handed out without a copy.
TEST(ServerFrameReaderTest, TheRestOfABodyIsReadStraightIntoItsOwnBuffer) {
    // The reader works on plain memory, so this test plays the socket itself and needs neither a
    // connection nor the fixture.
    ServerFrameReader reader;
    ByteVec body(100'000);
    // Multiplying by 7 gives 256 different byte values before the pattern repeats, so a body put
    // together with a shift shows up unless the shift is a multiple of 256.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    ByteVec stream = frame::EncodeServerFrame(body);
    frame::AppendServerFrame(stream, Bytes("next"));
    std::vector<ByteVec> got;
    const auto on_message = [&](ServerFrameReader::Body& b) { got.push_back(b.Take()); };
    // One read as the socket would do it: ask for space, fill the rest of the current body first
    // and the general space after it, then report the total. The reader is told just one number,
    // so the bytes must be laid down in that order.
    const auto read = [&](std::span<const std::uint8_t> bytes, std::size_t room) {
        const ServerFrameReader::ReadSpace space = reader.PrepareRead(room);
        const std::size_t into_body = std::min(bytes.size(), space.body_rest.size());
        std::copy_n(bytes.begin(), into_body, space.body_rest.begin());
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(into_body), bytes.size() - into_body,
                    space.after.begin());
        reader.Received(bytes.size(), on_message);
    };
    // The 1000 bytes are the 4 of the length and the first 996 of the body. Buffered counts the
    // length too, hence 1000 and not 996 below.
    read(std::span(stream).first(1000), 1000);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(reader.Buffered(), 1000u);
    // The room of 64 does not cap the body's part: the space offered is still 100000 - 996 = 99004
    // bytes. No Received follows this call, and the read below prepares its space anew.
    const ServerFrameReader::ReadSpace space = reader.PrepareRead(64);
    EXPECT_EQ(space.body_rest.size(), body.size() - 996) << "exactly the rest of the body";
    const std::uint8_t* rest_at = space.body_rest.data();
    // 99012 bytes are left: 99004 finish the body and the last 8 are the whole frame of "next", so
    // one read ends two messages.
    read(std::span(stream).subspan(1000), stream.size() - 1000);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], body);
    EXPECT_EQ(got[1], Bytes("next"));
    // The address noted before the read must be the one inside the finished vector; a copy made on
    // the way would have moved the bytes elsewhere.
    EXPECT_EQ(got[0].data() + 996, rest_at) << "the body was moved out, not copied";
    EXPECT_EQ(reader.Buffered(), 0u);
}

/// Runs the main I/O context for `time`.
void RunIoFor(std::chrono::milliseconds time) {
    // The steady clock is used because a change of the wall clock must not lengthen or shorten the
    // wait.
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) engine::MainIo::RunOneUntil(end);
}

/// What one read can add past a bound, for the 1000-byte messages below: the least a read asks for, the
/// rest of a body in progress, and a record's overhead for each message that the largest read ends.
constexpr std::size_t kOneRead =
    SocketClient::MIN_READ + 1004 + (SocketClient::MAX_READ / 1004 + 2) * NetworkLimits::kRecordOverhead;

// A server that sends faster than the messages are taken: the client stops reading at the receive buffer's
// bound and goes on once the queue has room; nothing is lost and the order is kept. Close ends the
// connection at once while reading waits.
TEST_F(SocketClientTest, AFullQueueStopsTheReadsUntilItHasRoomAndNothingIsLost) {
    constexpr std::size_t kCap = 64 * 1024;
    constexpr int kMessages = 2000;
    NetworkLimits::receive_buffer_bytes.Set(kCap);
    LoopbackServer server;
    ConnectTo(server);
    // The sending needs its own thread. Once the client stops reading, the socket buffers fill,
    // and a blocking send on this thread would wait for reads that this same thread has to run.
    std::thread writer = server.SendFromThread(NumberedFrames(kMessages, 1000));  // 30 times the bound
    ASSERT_TRUE(IoUntil([] { return NetworkEvents::QueuedBytes() >= kCap; }));
    // Keeps the I/O running well after the bound is reached, so a client that wrongly read on
    // would have the time to overshoot it.
    RunIoFor(std::chrono::milliseconds(200));
    // The bound is checked between reads, not inside one: a read begun just below it may still add
    // its whole yield, which is what kOneRead allows for.
    EXPECT_LE(NetworkEvents::QueuedBytes(), kCap + kOneRead) << "the client reads no further";
    EXPECT_LT(NetworkEvents::Count(), static_cast<std::size_t>(kMessages));

    int next = 1;
    // Numbers start at 1 and go up by one, so a lost, repeated or swapped message fails the
    // comparison at once.
    const auto take_in_order = [&] {
        while (auto e = NetworkEvents::Take()) {
            ASSERT_EQ(e->code, Protocal::Message);
            EXPECT_EQ(NumberOf(*e), next) << "in order";
            ++next;
        }
    };
    // The condition itself empties the queue each time it is tested, and that is what makes the
    // room. The client has to notice this and resume without being told. It ends when next reaches
    // 2001.
    ASSERT_TRUE(IoUntil([&] {
        take_in_order();
        EXPECT_LE(NetworkEvents::QueuedBytes(), kCap + kOneRead);
        return next > kMessages;
    })) << "stopped at message "
        << next;
    writer.join();

    // While reading waits for room, Close ends the connection at once.
    std::thread second = server.SendFromThread(NumberedFrames(200, 1000));
    // These 200 messages come to about 200000 bytes, three times the bound, so the reads are
    // stopped with part of the data still to come.
    ASSERT_TRUE(IoUntil([] { return NetworkEvents::QueuedBytes() >= kCap; }));
    TakeWarnings();
    client.Close();
    // No I/O runs between Close and this call, so the ending must have been queued inside Close
    // itself. Messages received earlier stay in the queue, and the ending comes behind them.
    const std::vector<NetworkEvent> events = TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().code, Protocal::Exception);
    EXPECT_THAT(TakeWarnings(), ElementsAre(std::string(kClosed) + "user disconnected!"));
    EXPECT_FALSE(client.connected());
    second.join();
}

// One turn of the main I/O context (a frame's poll) reads only its share, however much is waiting, so a
// sender without pause cannot keep the frame in its poll; the next turn reads on.
TEST_F(SocketClientTest, OneTurnReadsAtMostItsShareAndTheNextGoesOn) {
    // The 200 messages with their lengths are 200800 bytes, about twelve shares of 16384, so two
    // turns cannot finish them.
    constexpr std::size_t kShare = 16 * 1024;
    constexpr int kMessages = 200;
    NetworkLimits::read_bytes_per_turn.Set(kShare);
    LoopbackServer server;
    ConnectTo(server);
    std::thread writer = server.SendFromThread(NumberedFrames(kMessages, 1000));
    // Until the socket holds more than several shares.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Nothing has run the I/O context since the writer started, so its data has piled up in the
    // socket and this single poll meets far more than one share.
    engine::MainIo::Poll();
    const std::size_t first = NetworkEvents::QueuedBytes();
    EXPECT_GT(first, 0u);
    EXPECT_LE(first, kShare + kOneRead);
    engine::MainIo::Poll();
    const std::size_t second = NetworkEvents::QueuedBytes();
    EXPECT_GT(second, first) << "the next turn reads on";
    // Nothing is taken from the queue between the two polls, so the difference is what the second
    // turn alone read.
    EXPECT_LE(second - first, kShare + kOneRead);
    ASSERT_TRUE(EventsQueued(kMessages));
    const std::vector<NetworkEvent> events = TakeEvents();
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(NumberOf(events[static_cast<std::size_t>(i)]), i + 1);
    writer.join();
}

// A length is not acted on while its four bytes are the last ones received, even when it is zero
// and the message is already complete. The fifth byte releases the message and stays buffered as
// the start of the next frame.
TEST_F(SocketClientTest, AnEmptyMessageAtTheEndOfAReadWaitsForOneMoreByte) {
    LoopbackServer server;
    ConnectTo(server);
    server.Send(Hex("00 00 00 00"));
    ASSERT_TRUE(IoUntil([&] { return client.BufferedBytes() == 4; }));
    EXPECT_EQ(NetworkEvents::Count(), 0u);
    server.Send(Hex("00"));
    ASSERT_TRUE(EventsQueued(1));
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, Protocal::Message);
    EXPECT_EQ(events[0].data, ByteVec{});
    EXPECT_EQ(client.BufferedBytes(), 1u) << "the next frame's first byte";
}

TEST_F(SocketClientTest, ALengthThatIsNegativeOrAboveTheLimitEndsTheConnection) {
    // The length is a signed 32-bit number, high byte first: FF FF FF FF is -1 and 7F FF FF FF is
    // 2147483647. Each header below has a fifth byte because a length at the very end of the data
    // would be left waiting.
    const std::uint32_t over = static_cast<std::uint32_t>(frame::MaxMessageSize()) + 1;
    const struct {
        ByteVec header;
        std::string text;
    } cases[] = {
        {Hex("FF FF FF FF 00"), "a message length of -1 is negative"},
        {Hex("80 00 00 00 00"), "a message length of -2147483648 is negative"},
        {{static_cast<std::uint8_t>(over >> 24), static_cast<std::uint8_t>(over >> 16),
          static_cast<std::uint8_t>(over >> 8), static_cast<std::uint8_t>(over), 0},
         "a message length of " + std::to_string(over) + " is above the limit of " +
             std::to_string(frame::MaxMessageSize()) + " bytes"},
        {Hex("7F FF FF FF 00"), "a message length of 2147483647 is above the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LoopbackServer server;
        ConnectTo(server);
        // A good frame goes in front of the bad length, in the same send, to show that messages
        // completed before the refusal are still delivered, and ahead of the Exception.
        ByteVec stream = frame::EncodeServerFrame(Bytes("fine"));
        stream.insert(stream.end(), c.header.begin(), c.header.end());
        server.Send(stream);
        ASSERT_TRUE(EventsQueued(2));
        const auto events = TakeEvents();
        EXPECT_THAT(Codes(events), ElementsAre(Protocal::Message, Protocal::Exception));
        const auto warnings = TakeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        // A substring is enough here because the last case gives only the beginning of its text,
        // without the limit.
        EXPECT_THAT(warnings[0], HasSubstr(std::string(kClosed) + c.text));
        EXPECT_FALSE(client.connected());
        EXPECT_EQ(client.BufferedBytes(), 0u) << "nothing of the refused frame is kept";
        EXPECT_TRUE(server.ClientClosed());
    }
}

// Together with the case of limit + 1 in the test above, this fixes the bound as inclusive.
TEST_F(SocketClientTest, AMessageOfExactlyTheLimitIsDelivered) {
    LoopbackServer server;
    ConnectTo(server);
    ByteVec body(frame::MaxMessageSize());
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    server.Send(frame::EncodeServerFrame(body));
    ASSERT_TRUE(EventsQueued(1));
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, body);
}

TEST_F(SocketClientTest, AConnectToAClosedPortFailsOnceAndASecondCallDuringTheAttemptIsIgnored) {
    const std::uint16_t port = ClosedPort();
    client.ConnectServer("127.0.0.1", port);
    // The call only starts the attempt. Even a refusal is not reported before the I/O runs, which
    // leaves time for a second call while the first is pending.
    EXPECT_TRUE(client.connecting());
    client.ConnectServer("127.0.0.1", port);
    Settle();
    EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Disconnect));
    // One connecting line and one closing line: the ignored call logs nothing and does not restart
    // the attempt.
    EXPECT_THAT(TakeWarnings(), ElementsAre(Connecting("127.0.0.1", port),
                                            std::string(kClosed) + "tcp connect failed! server is offline!"));
    EXPECT_FALSE(client.connecting());
    EXPECT_FALSE(client.connected());
}

TEST_F(SocketClientTest, AConnectThatIsNeverAnsweredTimesOutOnce) {
    FullBacklogListener blackhole;
    // Checked first because with room left in the listener's queue the connect would succeed, and
    // the timeout would never be reached.
    ASSERT_TRUE(blackhole.full()) << "the listener's queue could not be filled";
    client.ConnectServer("127.0.0.1", blackhole.port());
    Settle();  // the attempt holds frames until the connect timer ends it
    // Event and text are the same as for a refused connection, so a caller cannot tell a timeout
    // from a closed port.
    EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Disconnect));
    EXPECT_THAT(TakeWarnings(), ElementsAre(Connecting("127.0.0.1", blackhole.port()),
                                            std::string(kClosed) + "tcp connect failed! server is offline!"));
    EXPECT_FALSE(client.connecting());
}

TEST_F(SocketClientTest, AnAttemptThatCannotStartEndsWithException) {
    const struct {
        std::string host;
        int port;
        std::string text;
    } cases[] = {
        {"", 5000, "the host is empty"},
        {"127.0.0.1", 70000, "the port 70000 is outside 0-65535"},
        {"127.0.0.1", -1, "the port -1 is outside 0-65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        client.ConnectServer(c.host, c.port);
        // There is no Settle in between: bad arguments are reported before the call returns, and
        // with Exception, where an attempt that started and failed gives Disconnect. The
        // connecting line is logged even so, ahead of the reason.
        EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Exception)) << "at once, inside the call";
        EXPECT_THAT(TakeWarnings(), ElementsAre(Connecting(c.host, c.port),
                                                std::string(kClosed) + "tcp connect failed!.." + c.text));
        EXPECT_FALSE(client.connecting());
    }
}

TEST_F(SocketClientTest, CloseEndsTheConnectionWithExceptionAndUserDisconnected) {
    client.Close();  // no read loop was ever started
    EXPECT_EQ(NetworkEvents::Count(), 0u);
    LoopbackServer server;
    ConnectTo(server);
    client.Close();
    ASSERT_TRUE(EventsQueued(1));
    EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Exception));
    EXPECT_THAT(TakeWarnings(), ElementsAre(std::string(kClosed) + "user disconnected!"));
    EXPECT_TRUE(server.ClientClosed());
    EXPECT_EQ(client.SequenceID(), 1u);
    client.Close();  // the loop has ended: nothing is pending that could end it again
    // Gives a late handler the chance to queue a second ending before the count is checked.
    engine::MainIo::Poll();
    EXPECT_EQ(NetworkEvents::Count(), 0u);
}

TEST_F(SocketClientTest, OtherEndingsGiveTheirEventAndText) {
    {
        SCOPED_TRACE("the server resets the connection");
        LoopbackServer server;
        ConnectTo(server);
        // A reset reaches the client as a read error, not as an end of the stream, hence Exception
        // and the system's own error text in place of "BytesRead < 1".
        server.ResetClient();
        ASSERT_TRUE(EventsQueued(1));
        EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Exception));
        EXPECT_THAT(TakeWarnings(), ElementsAre(std::string(kClosed) + "Connection reset by peer"));
    }
    {
        SCOPED_TRACE("a connect while connected ends the old connection first");
        LoopbackServer server;
        ConnectTo(server);
        client.ConnectServer("127.0.0.1", server.port());
        // Taken before Settle, so the old connection has to end within ConnectServer and its event
        // comes ahead of the new Connect.
        EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Exception));
        EXPECT_TRUE(server.ClientClosed()) << "the old connection is closed, not left reading";
        Settle();
        EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Connect));
        EXPECT_THAT(TakeWarnings(), ElementsAre(std::string(kClosed) + "user disconnected!",
                                                Connecting("127.0.0.1", server.port())));
        ASSERT_TRUE(server.Accept());
        server.Send(frame::EncodeServerFrame(Bytes("new")));
        ASSERT_TRUE(EventsQueued(1));
        EXPECT_EQ(TakeEvents()[0].data, Bytes("new"));
    }
}

TEST_F(SocketClientTest, APartialFrameLeftByAnEndedConnectionIsDiscarded) {
    LoopbackServer server;
    ConnectTo(server);
    // The length announces 9 bytes and 2 of them follow. Were these six bytes kept, the new
    // connection's frame 00 00 00 04 "next" would lose its first 7 bytes to the old body, and the
    // stream would be out of step from then on.
    server.Send(Hex("00 00 00 09 61 62"));
    ASSERT_TRUE(IoUntil([&] { return client.BufferedBytes() == 6; }));
    server.CloseClient();
    ASSERT_TRUE(EventsQueued(1));
    TakeEvents();
    ConnectTo(server);
    EXPECT_EQ(client.BufferedBytes(), 0u);
    server.Send(frame::EncodeServerFrame(Bytes("next")));
    ASSERT_TRUE(EventsQueued(1));
    EXPECT_EQ(TakeEvents()[0].data, Bytes("next"));
}

// No connection was ever made, so each send fails within the call and its event can be taken
// without running the I/O.
TEST_F(SocketClientTest, SendsWithoutALiveConnectionGiveMessageFailedWithWhatWasToBeSent) {
    const auto framed = BufferOf(Bytes("body"));
    EXPECT_EQ(client.SendMessage(framed), 2u) << "the sequence ID still advances";
    EXPECT_EQ(client.SendMessage(BufferOf(Bytes("more"))), 3u);
    auto raw = BufferOf(Bytes("raw"));
    client.RawSendMessage(*raw);
    EXPECT_EQ(client.SequenceID(), 3u) << "a raw send leaves it";
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, Protocal::MessageFailed);
    EXPECT_EQ(events[0].data, Bytes("body")) << "the body, not the frame";
    EXPECT_EQ(events[1].data, Bytes("more"));
    EXPECT_EQ(events[2].code, Protocal::MessageFailed);
    EXPECT_EQ(events[2].data, Bytes("raw"));
    // The caller keeps the use of a buffer that was not sent; one that was written is closed by
    // the client.
    EXPECT_FALSE(framed->IsClosed()) << "an unsent buffer is left open";
    // An empty reference is a mistake of the caller, so it throws and gives no MessageFailed
    // event.
    EXPECT_THROW(client.SendMessage({}), std::invalid_argument);
}

TEST_F(SocketClientTest, ABodyTooLongForTheLengthFieldIsRefusedNotSentWithAWrongLength) {
    LoopbackServer server;
    ConnectTo(server);
    // The two-byte length also counts checksum and sequence, so the longest body is 65535 - 8 =
    // 65527 bytes. One byte more would make the length 65536, which two bytes cannot hold.
    const ByteVec too_long(frame::kMaxClientBody + 1, 0x5A);
    // The ID stays at 1, unlike a send without a connection, which uses up a number.
    EXPECT_EQ(client.SendMessage(BufferOf(too_long)), 1u) << "nothing was composed";
    const auto refused = TakeEvents();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].code, Protocal::MessageFailed);
    EXPECT_EQ(refused[0].data, too_long);
    EXPECT_TRUE(
        log.Contains("tcp send refused: a body of 65528 bytes is longer than a frame can carry (65527)"));

    const ByteVec longest(frame::kMaxClientBody, 0xA5);
    EXPECT_EQ(client.SendMessage(BufferOf(longest)), 2u);
    Settle();
    const ByteVec got = server.Receive(frame::kClientHeaderSize + longest.size());
    ASSERT_EQ(got.size(), frame::kClientHeaderSize + longest.size());
    EXPECT_EQ(ByteVec(got.begin(), got.begin() + 2), Hex("FF FF"));
    // The longest body still goes out as number 1, so the refusal left no gap in the sequence the
    // server sees.
    EXPECT_EQ(ByteVec(got.begin() + 6, got.begin() + 10), Hex("00 00 00 01"));
    EXPECT_TRUE(client.connected());
}

TEST_F(SocketClientTest, RawSendsGoOutUnframedInCallOrderWithFramedOnes) {
    LoopbackServer server;
    ConnectTo(server);
    auto raw = BufferOf(Bytes("RAW"));
    client.SendMessage(BufferOf(Bytes("a")));
    client.RawSendMessage(*raw);
    client.SendMessage(BufferOf(Bytes("b")));
    Settle();
    // The raw bytes take no sequence number: the frames around them carry 1 and 2.
    ByteVec expected = frame::EncodeClientFrame(1, Bytes("a"));
    const ByteVec r = Bytes("RAW");
    expected.insert(expected.end(), r.begin(), r.end());
    const ByteVec b = frame::EncodeClientFrame(2, Bytes("b"));
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(server.Receive(expected.size()), expected);
    // A raw send leaves the buffer open even after its bytes have gone out, whereas a framed send
    // closes it.
    EXPECT_FALSE(raw->IsClosed());
}

TEST_F(SocketClientTest, OnIosAnIpv6AddressOtherThanLoopbackIsTriedFirstAndGivenUpOnceItFails) {
    // The preference for IPv6 depends on the platform, so it has to be set before the first
    // connect.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    LoopbackServer server;
    const std::uint16_t open = server.port();
    const std::string failed = std::string(kClosed) + "tcp connect failed! server is offline!";
    // In order: each case runs on the client the earlier ones left.
    const struct {
        const char* what;
        std::string host;
        bool reachable;
        std::vector<std::string> attempts;  // the hosts of the "sending connecting" lines
    } cases[] = {
        {"localhost: ::1 does not count, so IPv4", "localhost", true, {"localhost"}},
        {"an IPv4-mapped IPv6 address is an IPv6 address", "::ffff:127.0.0.1", true, {"::ffff:127.0.0.1"}},
        {"the IPv6 attempt fails: one event, after a retry over IPv4",
         "::ffff:127.0.0.1",
         false,
         {"::ffff:127.0.0.1", "::ffff:127.0.0.1"}},
        {"IPv6 is not tried again: one attempt, no retry", "::ffff:127.0.0.1", false, {"::ffff:127.0.0.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a closed port the retry over IPv4 is refused as well, so the third case sees both
        // attempts fail and still expects a single Disconnect.
        const std::uint16_t port = c.reachable ? open : ClosedPort();
        client.ConnectServer(c.host, port);
        Settle();
        std::vector<std::string> lines;
        for (const std::string& host : c.attempts) lines.push_back(Connecting(host, port));
        if (c.reachable) {
            EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Connect));
            ASSERT_TRUE(server.Accept());
            // The next case must begin without a connection, or its connect would first end this
            // one and add an Exception and a log line.
            client.Close();
            ASSERT_TRUE(EventsQueued(1));
            TakeEvents();
            lines.push_back(std::string(kClosed) + "user disconnected!");
        } else {
            EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Disconnect));
            lines.push_back(failed);
        }
        // The whole list is compared, so an attempt too many or a missing retry fails the case as
        // surely as a wrong text does.
        EXPECT_EQ(TakeWarnings(), lines);
    }
}

TEST_F(SocketClientTest, RemovingTheClientEndsItsConnection) {
    LoopbackServer server;
    ConnectTo(server);
    client.OnRemove();
    // The event is there without running the I/O: removal ends the connection on the spot, with
    // the same event as Close.
    EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Exception));
    EXPECT_TRUE(server.ClientClosed());
    EXPECT_FALSE(client.connected());
}

// Only the lowest len bytes take part and the rest are dropped: with len 2, 0x0102030405060708 is
// cut to 0x0708 and comes back as 0x0807. A len of zero or less takes no bytes and gives 0.
TEST_F(SocketClientTest, ChangeEndianReversesTheLowBytes) {
    const struct {
        std::uint64_t val;
        int len;
        std::uint64_t want;
    } cases[] = {{0x0102030405060708ull, 8, 0x0807060504030201ull},
                 {0x0102030405060708ull, 2, 0x0807},
                 {0xAABBCCDD, 1, 0xDD},
                 {0xAABBCCDD, 0, 0},
                 {0xAABBCCDD, -3, 0}};
    for (const auto& c : cases) EXPECT_EQ(SocketClient::ChangeEndian(c.val, c.len), c.want) << c.len;
}

}  // namespace
}  // namespace hollin::net::testing
