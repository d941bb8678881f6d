// The network manager in a host with a script runtime: queued events reach Network.OnSocket once per
// frame, in order, each in its own buffer, a frame's share at a time; a failing handler ends the frame's
// dispatch and the events behind it come next frame; buffers the scripts drop are collected; the queue
// outlives the manager; and the manager's script face.

#include "net/network_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "binding/script_error.h"
#include "core/app_facade.h"
#include "core/manager_name.h"
#include "core/noti_const.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "net/frame_format.h"
#include "net/net_bindings.h"
#include "net/network_limits.h"
#include "net/protocal.h"
#include "net/socket_client.h"
#include "net_fixture.h"
#include "script/runtime/binding_catalog.h"
#include "script/runtime/lua_manager.h"
#include "script/util/script_errors.h"

namespace hollin::net::testing {
namespace {

using binding::Value;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Records every OnSocket call in the script table `got`: code, body as a string, frame number.
constexpr const char* kRecorder = R"(
got = {}
Network = Network or {}
function Network.OnSocket(code, buffer)
  got[#got + 1] = {code = code, body = tostring(buffer:ToBytes()), frame = Engine.Time.frameCount}
end
)";

// The fixture gives each test a running script state and a network manager registered with the
// facade. A test queues events through NetworkManager::AddEvent, calls Frame() to have them
// dispatched, and reads back what the scripts recorded through Got(). Script errors handed to the
// error handler collect in `reported`, so a test that expects none has to check that itself.
class NetworkManagerTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        // The handler captures `this`, so TearDown has to replace it while the fixture still
        // exists; otherwise a later error would write into a destroyed `reported`.
        script::ScriptErrors::SetHandler(
            [this](const binding::ScriptError& e) { reported.push_back(e.what()); });
        engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
        // Both binding sets go into the catalog before StartScripts starts the script state, whose
        // scripts use Hollin.ByteBuffer and Hollin.NetworkManager.
        script::BindingCatalog::Set("ByteBuffer", RegisterByteBufferBindings);
        script::BindingCatalog::Set("NetworkManager", RegisterNetworkManagerBindings);
        auto& facade = core::AppFacade::Instance();
        // The command is bound before the network manager is added, so no frame can run with that
        // manager present and no command registered.
        facade.RegisterCommand(core::NotiConst::DISPATCH_MESSAGE, core::CommandOf<SocketCommand>());
        StartScripts();
        facade.AddManager<NetworkManager>(core::ManagerName::Network);
        net = facade.GetManager<NetworkManager>(core::ManagerName::Network);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use `net`
        // without checking it.
        ASSERT_TRUE(net);
    }
    void TearDown() override {
        // The handles are released before the base class tears down, so the fixture does not keep
        // either manager alive past that point.
        net = {};
        lua = {};
        script::ScriptErrors::SetHandler({});
        NetTest::TearDown();
    }

    // Kept apart from SetUp because the reboot test calls it a second time. It replaces `lua`, so
    // Run and Got then work on the new script state.
    void StartScripts() {
        auto& facade = core::AppFacade::Instance();
        facade.AddManager<script::LuaManager>(core::ManagerName::Lua);
        lua = facade.GetManager<script::LuaManager>(core::ManagerName::Lua);
        lua->lua()->Start();
    }

    // Chunks run in the same state share their globals, which is how Got can read a table made by
    // an earlier chunk. The returned values come back in order, and a script error leaves as
    // binding::ScriptError.
    std::vector<Value> Run(const std::string& code) { return lua->lua()->DoString(code); }
    static void Frame() { engine::FrameLoop::RunSettledFrame(1.0f / 60); }

    /// The recorded calls as "code:body" texts.
    std::vector<std::string> Got() {
        // The script joins the records with newlines so that a single string crosses into C++. A
        // body that itself holds a newline would be split into two entries, so test bodies must
        // not contain one.
        const std::string joined =
            Run("local t = {} for i, g in ipairs(got) do t[i] = g.code .. ':' .. g.body end "
                "return table.concat(t, '\\n')")[0]
                .String();
        std::vector<std::string> out;
        // With no records the script returns an empty string. Without this return the last
        // push_back would add one empty entry, and "nothing was called" would look like one call.
        if (joined.empty()) return out;
        std::size_t start = 0;
        // For "101:\n104:hi" the newline is at index 4: the loop stores "101:", moves start to 5
        // and finds no other newline, and the line after the loop stores "104:hi".
        for (std::size_t end; (end = joined.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(joined.substr(start, end - start));
        out.push_back(joined.substr(start));
        return out;
    }

    engine::Ref<script::LuaManager> lua;
    engine::Ref<NetworkManager> net;
    std::vector<std::string> reported;
};

TEST_F(NetworkManagerTest, QueuedEventsReachOnSocketInOrderInTheNextFrameEachInItsOwnBuffer) {
    Run(kRecorder);
    // This replaces the recorder's function. The pcall turns a failing ReadByte into readable =
    // false, and ToBytes still gives the whole body after one byte was read: the test expects
    // "hi", not "i".
    Run(R"(
function Network.OnSocket(code, buffer)
  local ok = pcall(buffer.ReadByte, buffer)
  got[#got + 1] = {code = code, body = tostring(buffer:ToBytes()), readable = ok}
end)");
    NetworkManager::AddEvent(Protocal::Connect);
    NetworkManager::AddEvent(Protocal::Message, Bytes("hi"));
    // An explicitly empty body and no body at all both arrive as an empty buffer, so this event is
    // expected as "104:" and is not skipped.
    NetworkManager::AddEvent(Protocal::Message, ByteVec{});
    NetworkManager::AddEvent(Protocal::Message, Bytes("x"));
    NetworkManager::AddEvent(Protocal::UdpMessage, Bytes("dgram"));
    NetworkManager::AddEvent(Protocal::Disconnect);
    EXPECT_TRUE(Got().empty()) << "nothing is dispatched outside a frame";
    Frame();
    EXPECT_THAT(Got(), ElementsAre("101:", "104:hi", "104:", "104:x", "104:dgram", "103:"))
        << "a datagram reaches the scripts as a message";
    EXPECT_EQ(NetworkEvents::Count(), 0u);
    // An event without data comes in an empty buffer: reading it raises the end-of-data error.
    EXPECT_FALSE(Run("return got[1].readable")[0].Truthy());
    // The index in the script counts from 1, so got[2] is the "hi" message; the [0] outside picks
    // the first value returned to C++.
    EXPECT_TRUE(Run("return got[2].readable")[0].Truthy());
    // The failed read was caught inside the handler by pcall, so it must not show up as a reported
    // error.
    EXPECT_TRUE(reported.empty());
}

// A received buffer is handed to the script without an entry in the object cache; once host code takes
// it back (here through NetworkManager.CallMethod's arguments) and pushes it again, it is still the same
// value.
TEST_F(NetworkManagerTest, AReceivedBufferKeepsItsIdentityThroughHostCode) {
    Run(R"(
kept = {}
Network = Network or {}
function Network.Echo(buffer) return buffer end
function Network.OnSocket(code, buffer)
  local back = Hollin.NetworkManager.CallMethod("Echo", buffer)[1]
  local again = Hollin.NetworkManager.CallMethod("Echo", buffer)[1]
  kept[buffer] = true
  same = rawequal(back, buffer) and rawequal(again, buffer) and kept[back] == true
end)");
    NetworkManager::AddEvent(Protocal::Message, Bytes("one"));
    Frame();
    EXPECT_TRUE(Run("return same")[0].Truthy());
    EXPECT_TRUE(reported.empty());
}

TEST_F(NetworkManagerTest, WithoutOnSocketEventsAreDroppedUntilTheFunctionExists) {
    // No chunk has defined Network.OnSocket at this point. The event must be dropped for good: the
    // final check would show "104:lost" if it were kept for later.
    NetworkManager::AddEvent(Protocal::Message, Bytes("lost"));
    Frame();
    EXPECT_EQ(NetworkEvents::Count(), 0u) << "consumed, with nobody to receive it";
    Run(kRecorder);
    NetworkManager::AddEvent(Protocal::Message, Bytes("found"));
    Frame();
    EXPECT_THAT(Got(), ElementsAre("104:found"));
}

// A handler that fails is reported once; the failure ends that frame's dispatch, and the records behind it
// come on the next frame, in order, none lost.
TEST_F(NetworkManagerTest, AFailingHandlerEndsTheFramesDispatchAndTheEventsBehindItComeNextFrame) {
    Run(kRecorder);
    Run(R"(
local record = Network.OnSocket
function Network.OnSocket(code, buffer)
  if code == 105 then error("the handler fails on " .. tostring(buffer:ToBytes())) end
  record(code, buffer)
end)");
    NetworkManager::AddEvent(Protocal::Message, Bytes("a"));
    NetworkManager::AddEvent(Protocal::MessageFailed, Bytes("b"));
    NetworkManager::AddEvent(Protocal::Message, Bytes("c"));
    NetworkManager::AddEvent(Protocal::Message, Bytes("d"));
    Frame();
    EXPECT_THAT(Got(), ElementsAre("104:a"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], HasSubstr("the handler fails on b"));
    EXPECT_EQ(NetworkEvents::Count(), 2u);
    Frame();
    EXPECT_THAT(Got(), ElementsAre("104:a", "104:c", "104:d"));
    const auto frames = Run("return got[1].frame, got[2].frame, got[3].frame");
    EXPECT_EQ(frames[1].Number(), frames[0].Number() + 1);
    EXPECT_EQ(frames[2].Number(), frames[1].Number());
    EXPECT_EQ(reported.size(), 1u);
}

// Ten thousand messages received before one frame reach the scripts in order, a frame's share at a time:
// at most dispatch_per_frame records and, past the frame's first record, dispatch_bytes_per_frame bytes.
TEST_F(NetworkManagerTest, MessagesGoToTheScriptsAFramesShareAtATimeInOrder) {
    LoopbackServer server;
    Run(R"(
Network = {}
order_faults, count, per_frame = 0, 0, {}
function Network.OnSocket(code, buffer)
  if code ~= 104 then return end
  count = count + 1
  if buffer:ReadInt() ~= count then order_faults = order_faults + 1 end
  local f = Engine.Time.frameCount
  per_frame[f] = (per_frame[f] or 0) + 1
end
function Shares()
  local frames = {}
  for f in pairs(per_frame) do frames[#frames + 1] = f end
  table.sort(frames)
  local t = {}
  for i, f in ipairs(frames) do t[i] = per_frame[f] end
  return table.concat(t, " ")
end
Hollin.AppConst.SocketAddress = "127.0.0.1"
Hollin.AppConst.SocketPort = )" +
        std::to_string(server.port()) + R"(
Hollin.LuaHelper.GetNetManager():SendConnect())");
    Frame();  // the connect
    ASSERT_TRUE(server.Accept());
    int sent = 0;
    const auto send = [&](int count, std::size_t size) {
        server.Send(NumberedFrames(count, size, sent + 1));
        sent += count;
        ASSERT_TRUE(EventsQueued(static_cast<std::size_t>(count)));
        Run("per_frame = {}");
        while (NetworkEvents::Count() > 0) Frame();
    };
    send(10'000, 4);
    EXPECT_EQ(Run("return Shares()")[0].String(), "1000 1000 1000 1000 1000 1000 1000 1000 1000 1000");
    NetworkLimits::dispatch_bytes_per_frame.Set(150'000);
    send(5, 100'000);
    EXPECT_EQ(Run("return Shares()")[0].String(), "2 2 1")
        << "the bytes of a frame's records are bounded too";
    const auto r = Run("return count, order_faults");
    EXPECT_EQ(r[0].Number(), 10'005);
    EXPECT_EQ(r[1].Number(), 0);
}

// A script that drops the bodies it is given: the collector learns of the host memory behind their buffers,
// so they are freed at the pace of their bytes and do not pile up behind their small handles.
TEST_F(NetworkManagerTest, BuffersThatAScriptDropsAreCollectedAtThePaceOfTheirBytes) {
    Run(R"(
Network = {}
live = setmetatable({}, {__mode = "v"})
received = 0
function Network.OnSocket(code, buffer)
  received = received + 1
  live[received] = buffer
end
function Live()
  local n = 0
  for _ in pairs(live) do n = n + 1 end
  return n
end)");
    constexpr int kMessages = 64;
    for (int i = 0; i < kMessages; ++i) NetworkManager::AddEvent(Protocal::Message, ByteVec(1 << 20, 0x11));
    while (NetworkEvents::Count() > 0) Frame();
    const auto r = Run("return received, Live()");
    EXPECT_EQ(r[0].Number(), kMessages);
    EXPECT_LE(r[1].Number(), 16) << "buffers still alive of 64 MiB handed out and dropped";
}

TEST_F(NetworkManagerTest, ScriptsReachTheManagerAndItsHooksCallTheirNetworkFunctions) {
    Run(kRecorder);
    // The recorder has already created the Network table, so these functions are added to it. Sum
    // is declared with a dot and gets exactly the arguments given to CallMethod, with no self
    // before them.
    Run(R"(
calls = {}
function Network.Start() calls[#calls + 1] = "Start" end
function Network.Unload() calls[#calls + 1] = "Unload" end
function Network.OnApplicationPause(paused) calls[#calls + 1] = "Pause " .. tostring(paused) end
function Network.Sum(a, b) return a + b, "sum" end
net = Hollin.LuaHelper.GetNetManager()
net:OnInit()
net:Unload())");
    // The pause goes through the world, not straight to the manager, so this also covers the
    // manager receiving the engine's notice and passing on the flag.
    engine::World::SendApplicationPause(true);
    engine::World::SendApplicationPause(false);
    const auto calls = Run("return table.concat(calls, ', ')");
    EXPECT_EQ(calls[0].String(), "Start, Unload, Pause true, Pause false");

    // CallMethod hands back all results as one table, hence results[1] and results[2], and nil for
    // a function that does not exist. The two events added here stay queued until the frame below.
    const auto r = Run(R"(
local results = Hollin.NetworkManager.CallMethod("Sum", 2, 3)
local missing = Hollin.NetworkManager.CallMethod("Nothing")
Hollin.NetworkManager.AddEvent(104, "from a script")
Hollin.NetworkManager.AddEvent(103)
return results[1], results[2], missing == nil, net.connected)");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Number(), 5);
    EXPECT_EQ(r[1].String(), "sum");
    EXPECT_TRUE(r[2].Truthy()) << "a missing function gives nothing";
    EXPECT_FALSE(r[3].Truthy());
    Frame();
    EXPECT_THAT(Got(), ElementsAre("104:from a script", "103:"));

    // Misuse is a script error with a reason.
    const struct {
        const char* code;
        const char* error;
    } misuse[] = {
        {"net:SendMessage(nil)", "the buffer is nil"},
        {"net:RawSendMessage(nil)", "RawSendMessage: the buffer is nil"},
        {"net:UdpConnect('localhost', 9)", "is not a numeric address"},
        {"net:SendMessage(1)", "invalid arguments to method: NetworkManager.SendMessage"},
    };
    for (const auto& m : misuse) {
        // A try block is used in place of EXPECT_THROW because the message text is checked too.
        // ADD_FAILURE is reached only when the chunk raised nothing.
        try {
            Run(m.code);
            ADD_FAILURE() << m.code << " raised nothing";
        } catch (const binding::ScriptError& e) {
            EXPECT_THAT(e.what(), HasSubstr(m.error)) << m.code;
        }
    }
    EXPECT_NO_THROW(Run("net:SendUdpMessage(Hollin.ByteBuffer.New())")) << "before UdpConnect: no effect";
}

TEST_F(NetworkManagerTest, TheQueueOutlivesTheManagerAndTheScriptStateItCalled) {
    LoopbackServer server;
    net->socket().ConnectServer("127.0.0.1", server.port());
    // This frame completes the connect and also consumes its event, since no OnSocket is defined
    // yet.
    Frame();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(net->connected());

    // A reboot: the managers go, the connection with them; their events wait for the next manager.
    engine::LogCapture lines;
    auto& facade = core::AppFacade::Instance();
    facade.BeginRemoveManager(core::ManagerName::Lua);
    facade.BeginRemoveManager(core::ManagerName::Network);
    Frame();
    EXPECT_TRUE(lines.Contains("~NetworkManager was destroy"));
    EXPECT_TRUE(lines.Contains("Connection was closed:>user disconnected!"));
    EXPECT_TRUE(server.ClientClosed());
    NetworkManager::AddEvent(Protocal::Message, Bytes("while nobody listens"));
    // One event is the Exception from closing the connection, the other the message just added.
    // AddEvent is static, so it works while no manager exists.
    EXPECT_EQ(NetworkEvents::Count(), 2u);

    // The new script state has its own OnSocket; the handle found in the old one is not used.
    StartScripts();
    // OnSocket must exist before the next frame with a manager, because events dispatched without
    // it are lost.
    Run(kRecorder);
    // `net` is not fetched again and still refers to the removed manager, so code added below must
    // not use it as the new one.
    facade.AddManager<NetworkManager>(core::ManagerName::Network);
    Frame();
    EXPECT_THAT(Got(), ElementsAre("102:", "104:while nobody listens"))
        << "the Connect was consumed in its frame, when the scripts had no OnSocket";
}

}  // namespace
}  // namespace hollin::net::testing
