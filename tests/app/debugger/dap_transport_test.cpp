// The debugger's connection, in process: messages come in order and whole, nothing is lost when the
// main thread lags behind a fast client (the transport stops reading, then goes on), a second client
// is turned away, and a message past the bound ends the connection with the reason.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/debugger/dap_client.h"
#include "app/debugger/dap_transport.h"

namespace hollin::testing {
namespace {

using app::DapTransport;
using ::testing::HasSubstr;

/// Sends raw bytes on a plain socket.
int RawConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
    return fd;
}
void RawSend(int fd, const std::string& bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}
std::string Framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
/// The next event, waiting a few seconds.
DapTransport::Event NextEvent(DapTransport& t) {
    auto e = t.Next(std::chrono::seconds(10));
    EXPECT_TRUE(e.has_value()) << "no event";
    return e.value_or(DapTransport::Event{DapTransport::Event::Kind::Disconnected, "(none)"});
}

TEST(DapTransportTest, MessagesArriveWholeAndInOrderEvenWhenTheMainThreadLags) {
    DapTransport transport(0);
    const int fd = RawConnect(transport.Port());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(NextEvent(transport).kind, DapTransport::Event::Kind::Connected);
    // More than the queue holds, in one burst, some split across writes: the transport stops reading
    // until the main thread takes them, and loses none.
    const int kMessages = static_cast<int>(DapTransport::kMaxQueued) * 2 + 7;
    std::string burst;
    for (int i = 0; i < kMessages; ++i) burst += Framed("{\"n\":" + std::to_string(i) + "}");
    RawSend(fd, burst.substr(0, 1001));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RawSend(fd, burst.substr(1001));
    for (int i = 0; i < kMessages; ++i) {
        const auto e = NextEvent(transport);
        ASSERT_EQ(e.kind, DapTransport::Event::Kind::Message);
        ASSERT_EQ(e.text, "{\"n\":" + std::to_string(i) + "}");
    }
    // Replies go out framed.
    transport.Send("{\"ok\":true}");
    std::string got;
    char buffer[256];
    while (got.find("}") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        ASSERT_GT(n, 0);
        got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, Framed("{\"ok\":true}"));
    ::close(fd);
    EXPECT_EQ(NextEvent(transport).kind, DapTransport::Event::Kind::Disconnected);
}

TEST(DapTransportTest, ASecondClientIsTurnedAwayAndAnOversizedMessageEndsTheConnection) {
    DapTransport transport(0);
    const int first = RawConnect(transport.Port());
    ASSERT_GE(first, 0);
    EXPECT_EQ(NextEvent(transport).kind, DapTransport::Event::Kind::Connected);
    const int second = RawConnect(transport.Port());
    ASSERT_GE(second, 0);
    char byte;
    EXPECT_EQ(::recv(second, &byte, 1, 0), 0) << "the second client's connection is closed";
    ::close(second);
    RawSend(first, Framed("{}"));
    EXPECT_EQ(NextEvent(transport).text, "{}") << "the first client is still served";
    struct Case {
        const char* label;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"too large", "Content-Length: " + std::to_string(DapTransport::kMaxMessage + 1) + "\r\n\r\n",
         "bytes (at most"},
        {"no length", "Content-Type: x\r\n\r\n{}", "without a Content-Length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool fresh = &c != &cases[0];  // the first case ends the first client's connection
        const int fd = fresh ? RawConnect(transport.Port()) : first;
        if (fresh) {
            EXPECT_EQ(NextEvent(transport).kind, DapTransport::Event::Kind::Connected);
        }
        RawSend(fd, c.bytes);
        const auto e = NextEvent(transport);
        EXPECT_EQ(e.kind, DapTransport::Event::Kind::Disconnected);
        EXPECT_THAT(e.text, HasSubstr(c.why));
        ::close(fd);
    }
}

}  // namespace
}  // namespace hollin::testing
