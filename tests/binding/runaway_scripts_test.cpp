// Scripts that would never come back: recursion through the host stops at the call depth limit, and
// an endless loop stops at the frame watchdog's deadline, each as an ordinary script error.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/call_depth.h"
#include "binding_fixture.h"
#include "engine/app/application.h"
#include "engine/app/watchdog.h"

namespace hollin::binding::testing {
namespace {

using ::testing::HasSubstr;

class RunawayTest : public BindingTest {
  protected:
    // Host.Call(f) calls f at once and returns its number, like any host operation that runs the
    // callback it is given.
    RunawayTest() {
        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        r.StaticClass("Host").Static("Call", [](FunctionRef f) { return CallTyped<int>(f); });
        r.EndModule();
    }
    ~RunawayTest() override { SetCallDepthLimit(kDefaultCallDepthLimit); }
};

TEST_F(RunawayTest, RecursionThroughTheHostStopsAtTheDepthLimit) {
    EXPECT_EQ(CallDepthLimit(), kDefaultCallDepthLimit);
    files["Again.lua"] = "depth = depth + 1\ndofile('Again.lua')\n";
    struct Case {
        const char* label;
        const char* code;  // counts the rounds in the global `depth`
        int chunk_levels;  // levels taken before the first round counts: the chunk, and print or dofile
        int c_calls;       // the VM's own nested C calls per round
    };
    const Case cases[] = {
        // dive() calls the host, which calls dive() again: one level per round.
        {"a host method's callback",
         "local function dive() depth = depth + 1 return Host.Call(dive) + 1 end\n"
         "return pcall(dive)",
         0, 1},
        // tostring calls __tostring, which prints again.
        {"print's tostring",
         "local t = setmetatable({}, {__tostring = function(x) depth = depth + 1 print(x) return '' end})\n"
         "return pcall(print, t)",
         1, 2},
        {"dofile", "return pcall(dofile, 'Again.lua')", 1, 1},
    };
    std::vector<int> limits = {kDefaultCallDepthLimit, 12};
#if defined(HOLLIN_LUAJIT)
    // PUC Lua stops at about 200 nested C calls by itself; LuaJIT goes as deep as the limit says,
    // and the native stack must hold the largest one (sanitizer builds included).
    limits.push_back(kMaxCallDepthLimit);
#endif
    for (const Case& c : cases) {
        for (const int limit : limits) {
            SCOPED_TRACE(std::string(c.label) + ", limit " + std::to_string(limit));
            SetCallDepthLimit(limit);
            // The chunk itself is the first level.
            const auto results = state.DoString(std::string("depth = 0\n") + c.code, "=test");
            ASSERT_EQ(results.size(), 2u);
            EXPECT_FALSE(results[0].Truthy());
            const std::string error = results[1].String();
#if !defined(HOLLIN_LUAJIT)
            if (limit * c.c_calls > 190) {
                // PUC Lua's own limit on nested C calls comes first: a script error all the same.
                EXPECT_THAT(error, HasSubstr("C stack overflow"));
                EXPECT_EQ(CallDepth(), 0);
                continue;
            }
#endif
            EXPECT_THAT(error, HasSubstr("script calls nest too deep through the host (limit " +
                                         std::to_string(limit) + "): the call is refused"));
            // One traceback and a position per level, not a traceback per level crossed.
            EXPECT_LT(error.size(), 4096u + 16u * static_cast<unsigned>(limit)) << error.substr(0, 2000);
            EXPECT_EQ(state.DoString("return depth", "=test")[0].Number(), limit - c.chunk_levels)
                << "every level up to the limit ran";
            EXPECT_EQ(CallDepth(), 0) << "every level was left";
        }
    }
    // Calls that stay under the limit are untouched, however many there are in a row.
    SetCallDepthLimit(3);
    EXPECT_EQ(
        state
            .DoString("local n = 0 for i = 1, 500 do n = n + Host.Call(function() return 1 end) end return n",
                      "=test")[0]
            .Number(),
        500);
    EXPECT_THROW(SetCallDepthLimit(0), std::invalid_argument);
    EXPECT_THROW(SetCallDepthLimit(kMaxCallDepthLimit + 1), std::invalid_argument);
}

class WatchdogTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Watchdog::SetLimit(0.05); }
    void TearDown() override {
        engine::Watchdog::Reset();
        engine::Application::Reset();
    }
};

TEST_F(WatchdogTest, AnEndlessLoopIsStoppedAtTheFrameDeadlineWithItsTraceback) {
    const std::string spin =
        "local function spin_forever()\n  local n = 0\n  while true do n = n + 1 end\nend\n";
    struct Case {
        const char* label;
        const char* run;
        const char* where;  // in the traceback taken where the script was stopped
    } cases[] = {
        {"called", "spin_forever()", "loop:3: in function 'spin_forever'"},
        // A coroutine made after the state runs under the same watch.
        {"in a coroutine", "local ok, err = coroutine.resume(coroutine.create(spin_forever)) error(err, 0)",
         "loop:3: in function <loop:1>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Watchdog::Reset();
        engine::Watchdog::SetLimit(0.05);
        engine::Application::Reset();
        ScriptState state;  // made while the watchdog is on
        state.Start();
        const engine::Watchdog::FrameScope frame;
        try {
            state.DoString(spin + c.run, "=loop");
            ADD_FAILURE() << "the loop came back";
        } catch (const ScriptError& e) {
            EXPECT_THAT(e.message(), HasSubstr("loop:3: watchdog: the frame has run for longer than 0.05 s"));
        }
        ASSERT_TRUE(engine::Watchdog::TripReport());
        EXPECT_THAT(*engine::Watchdog::TripReport(), HasSubstr(c.where));
        EXPECT_TRUE(engine::Application::quitRequested());
        EXPECT_EQ(engine::Application::exitCode(), engine::Watchdog::kExitCode);
    }
}

TEST_F(WatchdogTest, CodeOutsideAFrameAndCodeThatReturnsInTimeRunAsUsual) {
    ScriptState state;
    state.Start();
    // No frame is running: nothing is overdue, however long this takes.
    EXPECT_EQ(state.DoString("local n = 0 for i = 1, 200000 do n = n + 1 end return n", "=plain")[0].Number(),
              200000);
    {
        const engine::Watchdog::FrameScope frame;
        EXPECT_EQ(state.DoString("return 1 + 1", "=quick")[0].Number(), 2);
    }
    EXPECT_FALSE(engine::Watchdog::TripReport());
    EXPECT_FALSE(engine::Application::quitRequested());
}

}  // namespace
}  // namespace hollin::binding::testing
