// The development game server as a program: it prints the ports it picked, checks every client frame's
// checksum and sequence ID and says so, answers by its reply rules over TCP and UDP, and runs the login
// handshake with a script project in the player, both sides agreeing on the secret.

#include <signal.h>
#include <sys/types.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "net/byte_buffer_object.h"
#include "net/frame_format.h"
#include "net/protocal.h"
#include "net/socket_client.h"
#include "net/udp_socket_client.h"
#include "net_fixture.h"
#include "support/run_command.h"

namespace hollin::net::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

/// hollin-devserver game (or another of its servers) as a child process, with its output read back when it
/// is finished.
class DevServer {
  public:
    /// Starts it with `args` and reads the line with its ports; false when it did not start.
    bool Start(const std::string& args, const std::string& server = "game") {
        const std::string cmd = "echo $$; exec " + std::string(HOLLIN_BIN_DIR) + "/hollin-devserver " +
                                server + " " + args + " 2>&1";
        pipe_ = ::popen(cmd.c_str(), "r");
        if (!pipe_) return false;
        pid_ = std::stoi(ReadLine());
        const std::string ports = ReadLine();
        output_ += ports;
        return std::sscanf(ports.c_str(),
                           ("hollin-devserver " + server + ": tcp 127.0.0.1:%d udp 127.0.0.1:%d").c_str(),
                           &tcp_port, &udp_port) == 2;
    }
    /// Waits for it to stop by itself (it was started with --connections), or stops it; its whole output.
    std::string Finish(bool stop = false) {
        if (!pipe_) return output_;
        if (stop) ::kill(pid_, SIGTERM);
        char buf[4096];
        while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe_)) output_.append(buf, n);
        status = ::pclose(pipe_);
        pipe_ = nullptr;
        return output_;
    }
    ~DevServer() { Finish(true); }

    int tcp_port = 0;
    int udp_port = 0;
    int status = -1;

  private:
    std::string ReadLine() {
        std::string line;
        // c is an int so that EOF differs from the byte FF. At end of file the result is a bare
        // newline, which Start's port pattern does not match.
        for (int c; (c = std::fgetc(pipe_)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
        return line + "\n";
    }

    FILE* pipe_ = nullptr;
    int pid_ = 0;
    std::string output_;
};

class DevServerTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // The process ID and test name keep test programs running at the same time out of each
        // other's directory.
        dir_ = fs::temp_directory_path() / ("hollin-devserver-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        NetTest::TearDown();
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a child process opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir_;
};

// No count goes before the text, so the server matches its rules against the text alone.
engine::Ref<ByteBufferObject> BufferOf(std::string_view text) {
    auto b = engine::MakeRef<ByteBufferObject>();
    b->WriteBytesNoLenth(Bytes(text));
    return b;
}

TEST_F(DevServerTest, ItChecksEveryFrameAndAnswersByItsRulesOverTcpAndUdp) {
    // The forms used here are = for the whole message, ^ for its start, and * for the rest; 00 01
    // is a message in hex bytes.
    const fs::path rules = Write("rules.txt", R"(# replies for the test
connect => send "welcome"
= "ping" => send "pong"
^ "bye" => send "see you"; close
= 00 01 => drop
* => echo
)");
    DevServer server;
    ASSERT_TRUE(server.Start("--connections 1 --rules " + rules.string())) << server.Finish(true);

    SocketClient client;
    client.ConnectServer("127.0.0.1", server.tcp_port);
    Settle();
    ASSERT_TRUE(EventsQueued(2));
    auto events = TakeEvents();
    ASSERT_THAT(Codes(events), ElementsAre(Protocal::Connect, Protocal::Message));
    EXPECT_EQ(events[1].data, Bytes("welcome"));

    client.SendMessage(BufferOf("ping"));
    auto dropped = engine::MakeRef<ByteBufferObject>();
    // Writes 00 01, the message the rules drop, so it adds no event to the two awaited below.
    dropped->WriteShort(1);
    client.SendMessage(dropped);
    // A frame with a wrong checksum and a sequence ID out of turn, sent raw.
    ByteVec bad = frame::EncodeClientFrame(7, Bytes("odd"));
    // Byte 5 lies in the checksum: two bytes of length come first, and the server still reads the
    // ID as 7.
    bad[5] ^= 0xFF;
    ByteBufferObject raw;
    raw.WriteBytesNoLenth(bad);
    // Sent raw, the frame does not advance the client's own numbering. The server expected 3, got
    // 7 and now expects 8, while the client's next frame is 3; the last frame line checked below
    // shows both.
    client.RawSendMessage(raw);
    ASSERT_TRUE(EventsQueued(2));
    events = TakeEvents();
    ASSERT_THAT(Codes(events), ElementsAre(Protocal::Message, Protocal::Message));
    EXPECT_EQ(events[0].data, Bytes("pong"));
    EXPECT_EQ(events[1].data, Bytes("odd")) << "echoed: no rule matches";

    // The same rules answer datagrams (before the close below, which stops the server).
    UdpSocketClient udp;
    udp.Connect("127.0.0.1", server.udp_port);
    udp.SendMessage(Bytes("ping"));
    udp.SendMessage(Bytes("datagram"));
    ASSERT_TRUE(EventsQueued(2));
    events = TakeEvents();
    EXPECT_THAT(Codes(events), ElementsAre(Protocal::UdpMessage, Protocal::UdpMessage));
    EXPECT_EQ(events[0].data, Bytes("pong"));
    EXPECT_EQ(events[1].data, Bytes("datagram"));

    client.SendMessage(BufferOf("bye now"));
    ASSERT_TRUE(EventsQueued(2));
    events = TakeEvents();
    ASSERT_THAT(Codes(events), ElementsAre(Protocal::Message, Protocal::Disconnect));
    EXPECT_EQ(events[0].data, Bytes("see you"));

    const std::string out = server.Finish(true);
    EXPECT_THAT(out, HasSubstr("frame 1 with 4 bytes: checksum ok, sequence ok"));
    EXPECT_THAT(out, HasSubstr("frame 2 with 2 bytes: checksum ok, sequence ok"));
    EXPECT_THAT(out, HasSubstr("frame 7 with 3 bytes: checksum WRONG"));
    EXPECT_THAT(out, HasSubstr("sequence WRONG (expected 3)"));
    EXPECT_THAT(out, HasSubstr("frame 3 with 7 bytes: checksum ok, sequence WRONG (expected 8)"));
    EXPECT_THAT(out, HasSubstr("udp: 4 bytes from 127.0.0.1:" + std::to_string(udp.LocalPort())));
    EXPECT_THAT(out, HasSubstr("served 1 connection(s); stopping"));
}

TEST_F(DevServerTest, AFrameTooShortToBeAClientFrameEndsItsConnection) {
    DevServer server;
    ASSERT_TRUE(server.Start("--connections 1")) << server.Finish(true);
    SocketClient client;
    client.ConnectServer("127.0.0.1", server.tcp_port);
    Settle();
    ByteBufferObject raw;
    // The length field says 3 and three bytes follow, so the frame is complete but below the 8
    // bytes it needs.
    raw.WriteBytesNoLenth(Hex("00 03 01 02 03"));
    client.RawSendMessage(raw);
    ASSERT_TRUE(EventsQueued(2));
    EXPECT_THAT(Codes(TakeEvents()), ElementsAre(Protocal::Connect, Protocal::Disconnect));
    // No signal here: the ended connection was the one allowed, so the server leaves by itself and
    // its status can be checked for 0.
    const std::string out = server.Finish();
    EXPECT_EQ(server.status, 0) << out;
    EXPECT_THAT(out,
                HasSubstr("a frame length of 3 is shorter than its 8 bytes of checksum and sequence ID"));
}

TEST_F(DevServerTest, ABadRulesFileIsRefusedWithItsLine) {
    // The first rule is good, so the reported line number has to be 2.
    const fs::path rules = Write("bad.txt", "* => echo\n= \"x\" => shout\n");
    const auto r = hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) +
                                               "/hollin-devserver game --rules " + rules.string() + " 2>&1");
    EXPECT_NE(r.status, 0);
    EXPECT_THAT(r.output, HasSubstr("bad.txt: line 2: unknown action \"shout\""));
}

TEST_F(DevServerTest, AScriptRunsTheHandshakeWithTheServerAndBothAgreeOnTheSecret) {
    DevServer server;
    ASSERT_TRUE(server.Start("--handshake --connections 1")) << server.Finish(true);
    const fs::path project = dir_ / "session";
    fs::copy(fs::path(HOLLIN_SOURCE_DIR) / "tests/net/projects/session", project,
             fs::copy_options::recursive);
    Write("session/Hollin/Lua/net_config.lua", "return {tcp_port = " + std::to_string(server.tcp_port) +
                                                   ", udp_port = " + std::to_string(server.udp_port) + "}\n");
    const auto player =
        hollin::testing::RunCommand(std::string(HOLLIN_BIN_DIR) +
                                    "/hollin run --editor --log --strict --fps 100 --frames 3000 --project " +
                                    project.string() + " --data-dir " + (dir_ / "data").string() + " 2>&1");
    // A player that passed has closed its connection, which stops the server; one that failed may not have.
    const std::string out = server.Finish(/*stop=*/player.status != 0);
    EXPECT_EQ(player.status, 0) << player.output << "\n--- the server:\n" << out;
    EXPECT_THAT(player.output, HasSubstr("ALL CHECKS PASSED"));
    EXPECT_THAT(player.output, Not(HasSubstr("FAILED")));
    EXPECT_THAT(player.output, Not(HasSubstr("no command for"))) << "start-up registered \"DispatchMessage\"";
    EXPECT_THAT(out, HasSubstr("handshake: the proof matches, the secret is agreed"));
    EXPECT_THAT(out, HasSubstr("decrypted to 14 bytes"));
    EXPECT_THAT(out, Not(HasSubstr("WRONG"))) << "every frame's checksum and sequence ID were right";
    EXPECT_THAT(out, HasSubstr("udp: 12 bytes from"));
}

// A server that sends valid messages without pause cannot grow the player without bound: every TCP message
// arrives whole and in order, datagrams whole and in increasing order, and (on a release build, where the
// figure means something) the player's peak resident memory stays under 64 MB. A short version of
// bench/net_flood.sh, which also compares frame rates.
TEST_F(DevServerTest, AServerThatFloodsThePlayerCannotGrowIt) {
    struct Case {
        const char* mode;
        int body;
    };
    for (const Case c : {Case{"tcp", 60'000}, Case{"tcp", 4 << 20}, Case{"udp", 60'000}}) {
        SCOPED_TRACE(std::string(c.mode) + " bodies of " + std::to_string(c.body));
        DevServer server;
        ASSERT_TRUE(server.Start("--frame-bytes " + std::to_string(c.body) + " --datagram-bytes " +
                                     std::to_string(std::min(c.body, 65'507)),
                                 "flood"))
            << server.Finish(true);
        const fs::path project = dir_ / "flood";
        fs::remove_all(project);
        fs::remove_all(dir_ / "data");
        fs::copy(fs::path(HOLLIN_SOURCE_DIR) / "tests/net/projects/flood", project,
                 fs::copy_options::recursive);
        Write("flood/Hollin/Lua/flood_config.lua",
              std::string("return {mode = \"") + c.mode + "\", tcp_port = " +
                  std::to_string(server.tcp_port) + ", udp_port = " + std::to_string(server.udp_port) +
                  ", body = " + std::to_string(c.body) + ", seconds = 1}\n");
        const auto player = hollin::testing::RunCommand(
            std::string(HOLLIN_BIN_DIR) +
            "/hollin run --editor --log --strict --fps 60 --frames 3000 --project " + project.string() +
            " --data-dir " + (dir_ / "data").string() + " 2>&1");
        server.Finish(true);
        EXPECT_EQ(player.status, 0) << player.output;
        std::smatch m;
        const std::string& out = player.output;
        ASSERT_TRUE(std::regex_search(out, m,
                                      std::regex("flood: \\w+ frames \\d+ seconds \\S+ messages (\\d+) "
                                                 "bytes \\d+ faults (\\d+) peak_rss_kb (-?\\d+)")))
            << out;
        EXPECT_GT(std::stoll(m[1].str()), 0) << out;
        EXPECT_EQ(m[2].str(), "0") << out;
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        EXPECT_LE(std::stoll(m[3].str()), 64 * 1024) << "peak resident kilobytes\n" << out;
#endif
    }
}

}  // namespace
}  // namespace hollin::net::testing
