// The player's debugger driven as an editor drives it, over the Debug Adapter Protocol: a breakpoint
// in a loose script and in a bundled one, a stop there, a local table and a host object's property,
// steps into, over and out of a function, an expression evaluated in a frame, a stop on a script error,
// a script served by reference, and a disconnect after which the game goes on to its own end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/debugger/dap_client.h"
#include "support/run_command.h"

namespace hollin::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Line numbers matter: the test stops at them.
constexpr const char* kLogic =
    "Logic = {}\n"                                             // 1
    "function Logic.Score(hits)\n"                             // 2
    "  local total = 0\n"                                      // 3
    "  for i = 1, hits do total = total + i end\n"             // 4
    "  return total\n"                                         // 5
    "end\n"                                                    // 6
    "function Logic.Tick(frame)\n"                             // 7
    "  local state = {frame = frame, name = 'tick'}\n"         // 8
    "  local root = Engine.SceneObject.Find('GameManager')\n"  // 9
    "  local score = Logic.Score(3)\n"                         // 10
    "  print('tick ' .. frame .. ' scored ' .. score)\n"       // 11
    "  return score\n"                                         // 12
    "end\n";                                                   // 13

constexpr const char* kMain =
    "require 'game/logic'\n"
    "function Main()\n"
    "  local frame = 0\n"
    "  UpdateBeat:Add(function()\n"
    "    frame = frame + 1\n"
    "    if frame == 2 then Logic.Tick(frame) end\n"
    "    if frame == 3 then pcall(function() error('deliberate') end) end\n"
    "    if frame == 5 then print('the game goes on') Engine.Application.Quit(0) end\n"
    "  end)\n"
    "end\n";

class DebugAdapterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hollin-dap-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Writes the game's scripts under `lua`.
    void WriteScripts(const fs::path& lua) {
        fs::create_directories(lua / "game");
        std::ofstream(lua / "Main.lua") << kMain;
        std::ofstream(lua / "game/logic.lua") << kLogic;
    }

    std::vector<std::string> Player(std::vector<std::string> options) {
        std::vector<std::string> args = {std::string(HOLLIN_BIN_DIR) + "/hollin", "run", "--data-dir",
                                         (dir_ / "data").string()};
        args.insert(args.end(),
                    {"--fps", "0", "--frames", "3000", "--log", "--debug-port", "0", "--debug-wait"});
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }

    /// The client's part up to the first stop: initialize, attach, breakpoints, error stops, go.
    void Configure(DapClient& dap, const Json& attach, const std::string& file, int line) {
        const Json init = dap.Request("initialize", {{"adapterID", "hollin"}, {"linesStartAt1", true}});
        EXPECT_TRUE(init["body"].value("supportsConditionalBreakpoints", false));
        dap.Event("initialized");
        dap.Request("attach", attach);
        const Json set = dap.Request("setBreakpoints",
                                     {{"source", {{"path", file}}}, {"breakpoints", {{{"line", line}}}}});
        ASSERT_EQ(set["body"]["breakpoints"].size(), 1u);
        EXPECT_TRUE(set["body"]["breakpoints"][0]["verified"].get<bool>());
        dap.Request("setExceptionBreakpoints", {{"filters", {"all"}}});
        dap.Request("configurationDone");
    }

    /// The variables of a reference, by name.
    static std::map<std::string, Json> Variables(DapClient& dap, int reference) {
        std::map<std::string, Json> out;
        const Json response = dap.Request("variables", {{"variablesReference", reference}});
        for (const Json& v : response["body"]["variables"]) out[v["name"].get<std::string>()] = v;
        return out;
    }

    static Json TopFrame(DapClient& dap) {
        const Json trace = dap.Request("stackTrace", {{"threadId", 1}});
        EXPECT_FALSE(trace["body"]["stackFrames"].empty()) << trace.dump();
        return trace["body"]["stackFrames"].empty() ? Json::object() : trace["body"]["stackFrames"][0];
    }

    /// After the breakpoint's stop: continue to the error, stop on it, disconnect, and see the game end.
    void ErrorThenDisconnect(DapClient& dap, PlayerProcess& player) {
        dap.Request("continue", {{"threadId", 1}});
        const Json error = dap.Event("stopped");
        EXPECT_EQ(error["body"]["reason"], "exception");
        EXPECT_THAT(error["body"]["description"].get<std::string>(), HasSubstr("deliberate"));
        const Json top = TopFrame(dap);
        EXPECT_EQ(top["line"], 7) << "the stop is where the error was raised";
        dap.Request("disconnect", {{"restart", false}});
        EXPECT_TRUE(dap.Closed());
        EXPECT_EQ(player.Wait(), 0) << player.Output();
        EXPECT_THAT(player.Output(), HasSubstr("the game goes on"));
        EXPECT_THAT(player.Output(), HasSubstr("tick 2 scored 6"));
    }

    fs::path dir_;
};

TEST_F(DebugAdapterTest, ALooseScriptStopsAndShowsItsStackVariablesAndSteps) {
    const fs::path project = dir_ / "game";
    WriteScripts(project / "Hollin/Lua");
    PlayerProcess player(Player({"--editor", "--project", project.string()}), dir_ / "player.log");
    DapClient dap;
    ASSERT_TRUE(dap.Connect(player.Port())) << player.Output();
    const std::string logic = (project / "Hollin/Lua/game/logic.lua").string();
    Configure(dap, Json::object(), logic, 10);

    const Json stop = dap.Event("stopped");
    EXPECT_EQ(stop["body"]["reason"], "breakpoint");
    EXPECT_EQ(dap.Request("threads")["body"]["threads"][0]["name"], "scripts");
    const Json top = TopFrame(dap);
    EXPECT_EQ(top["name"], "Tick");
    EXPECT_EQ(top["line"], 10);
    EXPECT_EQ(top["source"]["path"], logic) << "a loose script is the client's own file";

    // A local table and a host object's property.
    const Json scopes = dap.Request("scopes", {{"frameId", top["id"]}})["body"]["scopes"];
    ASSERT_FALSE(scopes.empty());
    EXPECT_EQ(scopes[0]["name"], "Locals");
    auto locals = Variables(dap, scopes[0]["variablesReference"]);
    ASSERT_TRUE(locals.count("state")) << Json(locals).dump();
    auto state = Variables(dap, locals["state"]["variablesReference"]);
    EXPECT_EQ(state["frame"]["value"], "2");
    EXPECT_EQ(state["name"]["value"], "\"tick\"");
    ASSERT_TRUE(locals.count("root"));
    EXPECT_EQ(locals["root"]["type"], "Engine.SceneObject");
    auto root = Variables(dap, locals["root"]["variablesReference"]);
    EXPECT_EQ(root["name"]["value"], "\"GameManager\"") << Json(root).dump();

    // Into Score, over its first line, out again to the line after the call; then an expression.
    dap.Request("stepIn", {{"threadId", 1}});
    EXPECT_EQ(dap.Event("stopped")["body"]["reason"], "step");
    Json frame = TopFrame(dap);
    EXPECT_EQ(frame["name"], "Score");
    EXPECT_EQ(frame["line"], 3);
    dap.Request("next", {{"threadId", 1}});
    dap.Event("stopped");
    EXPECT_EQ(TopFrame(dap)["line"], 4);
    dap.Request("stepOut", {{"threadId", 1}});
    dap.Event("stopped");
    frame = TopFrame(dap);
    EXPECT_EQ(frame["name"], "Tick");
    EXPECT_EQ(frame["line"], 11);
    const Json eval =
        dap.Request("evaluate", {{"expression", "score * 2 + state.frame"}, {"frameId", frame["id"]}});
    EXPECT_EQ(eval["body"]["result"], "14");
    const Json bad =
        dap.Request("evaluate", {{"expression", "nosuch.field"}, {"frameId", frame["id"]}}, true);
    EXPECT_FALSE(bad["success"].get<bool>());

    ErrorThenDisconnect(dap, player);
}

TEST_F(DebugAdapterTest, ABundledScriptStopsByItsNameAndIsServedByReference) {
    const fs::path source = dir_ / "source";
    WriteScripts(source / "Hollin/Lua");
    const auto packed = RunCommand(std::string(HOLLIN_BIN_DIR) + "/hollin-pack " + source.string() +
                                   " --out " + (dir_ / "StreamingAssets").string() + " 2>&1");
    ASSERT_EQ(packed.status, 0) << packed.output;
    PlayerProcess player(Player({"--streaming-assets", (dir_ / "StreamingAssets").string()}),
                         dir_ / "player.log");
    DapClient dap;
    ASSERT_TRUE(dap.Connect(player.Port())) << player.Output();
    // No source root: the client's file is the script whose name its path ends with.
    const std::string logic = (source / "Hollin/Lua/game/logic.lua").string();
    Configure(dap, Json::object(), logic, 10);

    EXPECT_EQ(dap.Event("stopped")["body"]["reason"], "breakpoint");
    const Json trace = dap.Request("stackTrace", {{"threadId", 1}})["body"]["stackFrames"];
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0]["line"], 10);
    EXPECT_EQ(trace[0]["source"]["path"], logic);
    // Main.lua has no file the player knows of: its text comes from the bundle, by reference.
    Json main_frame;
    for (const Json& f : trace)
        if (f.contains("source") && f["source"].value("name", "") == "Main.lua") main_frame = f;
    ASSERT_FALSE(main_frame.is_null()) << trace.dump();
    const int ref = main_frame["source"]["sourceReference"];
    EXPECT_GT(ref, 0);
    const Json text = dap.Request("source", {{"sourceReference", ref}, {"source", main_frame["source"]}});
    EXPECT_EQ(text["body"]["content"], kMain);

    ErrorThenDisconnect(dap, player);
}

}  // namespace
}  // namespace hollin::testing
