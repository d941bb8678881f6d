// A held game (a debugger stopped at a breakpoint) counts against nothing: not the next frame's delta,
// not the hold limit of I/O in flight. And where a frame's time goes: phases are exclusive, and a
// wait for I/O before a frame counts for that frame.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/frame_phases.h"
#include "engine/base/log.h"
#include "engine/base/pause_clock.h"
#include "engine/base/pending_io.h"
#include "engine/base/time.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::engine {
namespace {

using namespace std::chrono_literals;

class PauseClockTest : public testing::EngineTest {};

TEST_F(PauseClockTest, TheClockStandsStillWhileTheGameIsHeld) {
    const auto before = PauseClock::Now();
    {
        const PauseClock::Hold hold;
        const PauseClock::Hold nested;  // counts once
        EXPECT_TRUE(PauseClock::Holding());
        std::this_thread::sleep_for(60ms);
        EXPECT_LT(PauseClock::Now() - before, 20ms);
    }
    EXPECT_FALSE(PauseClock::Holding());
    EXPECT_GE(PauseClock::Held(), 60ms);
    EXPECT_LT(PauseClock::Held(), 120ms) << "the nested hold did not count twice";
}

TEST_F(PauseClockTest, AHeldFrameIsNotTheNextFramesDelta) {
    // At 60 frames a second, the second frame holds the game for a third of a second.
    std::vector<float> deltas;
    FrameHooks::Add([&] {
        deltas.push_back(Time::unscaledDeltaTime());
        if (Time::frameCount() == 2) {
            const PauseClock::Hold hold;
            std::this_thread::sleep_for(330ms);
        }
    });
    LoopOptions options;
    options.fps = 60;
    options.max_frames = 4;
    FrameLoop::Run(options);
    ASSERT_EQ(deltas.size(), 4u);
    EXPECT_LT(deltas[2], 0.2f) << "the frame after the hold took " << deltas[2] << " s of game time";
}

TEST_F(PauseClockTest, IoInFlightIsHeldForTheLimitWithoutTheTimeTheGameWasHeld) {
    PendingIo::SetHoldLimit(100ms);
    LogCapture log;
    PendingIo::Token token = PendingIo::Open("a slow download");
    {
        const PauseClock::Hold hold;
        std::this_thread::sleep_for(150ms);  // longer than the limit, but held
    }
    std::thread answer([&token] {
        std::this_thread::sleep_for(30ms);
        token.Close();
    });
    const auto start = std::chrono::steady_clock::now();
    PendingIo::WaitForHolders();
    const auto waited = std::chrono::steady_clock::now() - start;
    answer.join();
    EXPECT_GE(waited, 25ms) << "the request still held the frame: the hold did not use up its limit";
    EXPECT_FALSE(log.Contains("still waiting for a slow download"));
}

TEST_F(PauseClockTest, FramePhasesAreExclusiveAndAWaitBeforeAFrameCountsForIt) {
    std::vector<FrameRecord> frames;
    FramePhases::SetRecorder([&](const FrameRecord& r) { frames.push_back(r); });
    {
        const FramePhases::Scope wait(FramePhase::IoWait);  // before the frame, as the unthrottled loop waits
        std::this_thread::sleep_for(20ms);
    }
    FramePhases::BeginFrame();
    {
        const FramePhases::Scope layout(FramePhase::UiLayout);
        std::this_thread::sleep_for(10ms);
        const FramePhases::Scope script(FramePhase::Scripts);  // a script the layout calls
        std::this_thread::sleep_for(20ms);
    }
    FramePhases::EndFrame(1);
    FramePhases::SetRecorder({});
    ASSERT_EQ(frames.size(), 1u);
    const FrameRecord& f = frames[0];
    EXPECT_GE(f.Phase(FramePhase::IoWait), 20ms);
    EXPECT_GE(f.Phase(FramePhase::Scripts), 20ms);
    EXPECT_GE(f.Phase(FramePhase::UiLayout), 10ms);
    EXPECT_LT(f.Phase(FramePhase::UiLayout), 20ms) << "the script's time is not the layout's";
    EXPECT_GE(f.total,
              f.Phase(FramePhase::IoWait) + f.Phase(FramePhase::Scripts) + f.Phase(FramePhase::UiLayout));
}

}  // namespace
}  // namespace hollin::engine
