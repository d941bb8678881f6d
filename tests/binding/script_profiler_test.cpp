// The script profiler: samples name the functions that ran, by their global names where they have
// them, weigh script time only, and a slow function takes most of it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "binding/script_profiler.h"
#include "binding_fixture.h"
#include "engine/base/frame_phases.h"

namespace hollin::binding::testing {
namespace {

using ::testing::HasSubstr;
using Duration = ScriptProfiler::Duration;

class ProfilerTest : public BindingTest {
  protected:
    ProfilerTest() {
        engine::FramePhases::SetRecorder([](const engine::FrameRecord&) {});
        files["game/slow.lua"] =
            "Slow = {}\n"
            "local function spin(n)\n"  // 2
            "  local x = 0\n"
            "  for i = 1, n do x = x + i % 7 end\n"
            "  return x\n"
            "end\n"
            "function Slow.Burn(ms)\n"  // 7
            "  local until_ = os.clock() + ms / 1000\n"
            "  local x = 0\n"
            "  while os.clock() < until_ do x = x + spin(100) end\n"
            "  return x\n"
            "end\n"
            "function Slow.Quick() return spin(10) end\n";  // 13
        state.DoFile("game/slow.lua");
    }
    ~ProfilerTest() override { engine::FramePhases::SetRecorder({}); }

    std::map<std::string, Duration> by_stack;
    std::map<std::string, Duration> by_leaf;
    Duration total{};
    ScriptProfiler profiler{[this](std::span<const std::string> stack, Duration weight) {
        std::string joined;
        for (const std::string& f : stack) joined += (joined.empty() ? "" : ";") + f;
        by_stack[joined] += weight;
        by_leaf[stack.empty() ? "" : stack.back()] += weight;
        total += weight;
    }};
};

TEST_F(ProfilerTest, ASlowFunctionTakesMostOfTheSampledScriptTimeUnderItsGlobalName) {
    FunctionRef burn = state.GetFunction("Slow.Burn");
    FunctionRef quick = state.GetFunction("Slow.Quick");
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 5; ++frame) {
        burn.Invoke(12);
        quick.Invoke();
        // Time outside scripts weighs nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        profiler.Flush();
    }
    const auto wall = std::chrono::steady_clock::now() - started;
    const Duration scripts = engine::FramePhases::Total(engine::FramePhase::Scripts);
    ASSERT_GT(total, Duration{}) << "no samples";
    EXPECT_LE(total, scripts) << "samples weigh script time only";
    EXPECT_LT(scripts, wall - std::chrono::milliseconds(40)) << "the sleeps were outside scripts";
    // Slow.Burn and what it calls hold nearly all of it.
    Duration in_burn{};
    for (const auto& [stack, weight] : by_stack)
        if (stack.find("Slow.Burn (game/slow.lua:7)") != std::string::npos) in_burn += weight;
    EXPECT_GT(in_burn * 10, total * 8) << "Slow.Burn holds " << in_burn.count() << " of " << total.count();
    // Frames: the global name where there is one, the caller's name for a local function, host
    // functions as such.
    std::string stacks;
    for (const auto& [stack, weight] : by_stack) stacks += stack + "\n";
    EXPECT_THAT(stacks, HasSubstr("Slow.Burn (game/slow.lua:7);spin (game/slow.lua:2)")) << stacks;
}

}  // namespace
}  // namespace hollin::binding::testing
