// The script faces of the message buffer and the handshake primitives, in a script state with both
// registered as the registration pass places them: the Lua checks of tests/net/lua, and what the host
// side of the boundary sees (buffers handed to scripts and taken back).

#include "net/net_bindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "crypto/crypto_bindings.h"
#include "crypto/error_sink.h"
#include "engine/base/log.h"
#include "test_bytes.h"

namespace hollin::net {
namespace {

using binding::Value;
using testing::Hex;

constexpr const char* kLuaRoot = HOLLIN_SOURCE_DIR "/tests/net/lua/Hollin/Lua/";

class ScriptFaceTest : public ::testing::Test {
  protected:
    ScriptFaceTest() {
        engine::Log::SetEnabled(false);  // the capture still sees every line
        state.SetPrintSink([this](std::string_view line) { printed.emplace_back(line); });
        state.SetFileReader([](std::string_view name) -> std::optional<std::string> {
            std::ifstream in(std::string(kLuaRoot) + std::string(name), std::ios::binary);
            if (!in) return std::nullopt;
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        });
        state.Start();
        binding::ClassRegistry& r = state.Registry();
        r.BeginModule("");
        crypto::RegisterCryptBindings(r);
        // The checks compare refusals with their exact lines: the error lines of the engine log since
        // the last call.
        r.StaticClass("TestLog").Static("Take", [this] {
            std::vector<std::string> lines;
            for (const auto& line : log.Lines())
                if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
            log.Clear();
            return lines;
        });
        r.EndModule();
        r.BeginModule("Hollin");
        RegisterByteBufferBindings(r);
        r.EndModule();
        state.DoString("HostLogLines = TestLog.Take");
    }
    ~ScriptFaceTest() override {
        crypto::SetErrorSink(nullptr);
        engine::Log::SetEnabled(log_was_on_);
    }

    /// Runs one checks file of the Lua project; its failures come back as one script error.
    void RunChecks(const std::string& checks) {
        try {
            state.DoString(
                "local t = require('checks.harness').new()\n"
                "require('checks." +
                    checks + "')(t)\nt.finish()",
                "=" + checks);
        } catch (const binding::ScriptError& e) {
            ADD_FAILURE() << e.what();
            return;
        }
        EXPECT_EQ(printed, std::vector<std::string>{"ALL CHECKS PASSED"});
    }

    bool log_was_on_ = engine::Log::Enabled();
    engine::LogCapture log;
    std::vector<std::string> printed;
    binding::ScriptState state;
};

TEST_F(ScriptFaceTest, LuaChecksOfTheMessageBuffer) {
    RunChecks("byte_buffer");
}

TEST_F(ScriptFaceTest, LuaChecksOfTheHandshakePrimitives) {
    RunChecks("crypt");
}

// The network manager hands each received body to the scripts as a new buffer, and the TCP client takes
// the bytes of the buffers that scripts fill.
TEST_F(ScriptFaceTest, BuffersCrossTheBoundaryBothWays) {
    const std::vector<Value> chunk = state.DoString(R"(
        return function(buffer)
          local code, text = buffer:ReadInt(), buffer:ReadString()
          local reply = Hollin.ByteBuffer.New()
          reply:WriteShort(code + 1)
          reply:WriteString(text .. "!")
          return reply
        end)");
    ASSERT_EQ(chunk.size(), 1u);
    const binding::FunctionRef* parse = chunk[0].Get<binding::FunctionRef>();
    ASSERT_NE(parse, nullptr);
    const auto received = engine::MakeRef<ByteBufferObject>(Hex("00 00 00 68 00 02 68 69"));
    const std::vector<Value> results = parse->Call(received);
    ASSERT_EQ(results.size(), 1u);
    const auto* object = results[0].Get<binding::ObjectRef>();
    ASSERT_NE(object, nullptr);
    const auto reply = engine::RefCast<ByteBufferObject>(*object);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->ToBytes(), Hex("00 69 00 03 68 69 21"));
    EXPECT_THROW(received->ReadByte(), EndOfDataError) << "the script read the whole body";
}

}  // namespace
}  // namespace hollin::net
