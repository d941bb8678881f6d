/*
 * Tests how Lua event handlers and waiting coroutines advance when a script pump is driven by
 * hand. Scripts append words to a global log table through note(), the test feeds the pump frames
 * with chosen times, and Log() reads the words back as one string, so each expectation checks both
 * what ran and in which order. Script failures are expected in the fixture's errors list and not
 * as exceptions out of the pump. Waits are counted by the pump, and a wait that ends or fails must
 * leave that count. One test moves the game clock first, and another lets a scene component and
 * the world's update passes drive the pump.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/script_pump_component.h"
#include "binding_fixture.h"
#include "engine/base/time.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/process_reset.h"

namespace hollin::binding::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A web request as far as the waits see it: an object with an isDone property.
class FakeRequest : public engine::Object {
  public:
    // The test flips this between frames; scripts see it only through the isDone property
    // registered by PumpTest.
    bool done = false;
};

class PumpTest : public BindingTest {
  protected:
    // The pump is built before the first script runs, since the scripts use UpdateBeat,
    // StartCoroutine and the waits. The name registered for FakeRequest also matters: it appears
    // in the error text when isDone cannot be read.
    PumpTest() : pump(state) {
        ClassRegistry& r = state.Registry();
        r.BeginModule("");
        r.Class<FakeRequest>("FakeRequest").Property("isDone", [](const FakeRequest& q) { return q.done; });
        r.EndModule();
        Run("log = {}; function note(s) log[#log + 1] = s end");
    }

    /// One frame at game time `time` with delta 0.1.
    void Frame(double time) {
        // Only time varies between calls, and it may stand still or jump regardless of the fixed
        // deltas. FixedUpdate is not called here, so a handler on FixedUpdateBeat needs a direct
        // call.
        FrameInfo f;
        f.time = time;
        f.delta_time = 0.1f;
        f.unscaled_delta_time = 0.2f;
        pump.Update(f);
        pump.LateUpdate(f);
    }
    std::string Log() { return Eval("table.concat(log, ' ')").String(); }

    // Declared in the derived fixture, so it is destroyed before the state it refers to.
    ScriptPump pump;
};

TEST_F(PumpTest, BeatsFireWithTheirArgumentsInOrder) {
    Run(R"(
        local obj = {name = "obj"}
        function obj:Tick(dt, udt) note(self.name .. ":" .. dt .. "/" .. udt) end
        UpdateBeat:Add(obj.Tick, obj)
        UpdateBeat:Add(function(dt) note("fn") end)
        LateUpdateBeat:Add(function(...) note("late" .. select('#', ...)) end)
        FixedUpdateBeat:Add(function(fdt) note("fixed:" .. fdt) end)
    )");
    // The deltas are exact binary fractions, so Lua prints them as written; 0.1f would widen to
    // 0.10000000149012 and break the comparison.
    FrameInfo f;
    f.delta_time = 0.5f;
    f.unscaled_delta_time = 0.25f;
    f.fixed_delta_time = 0.125f;
    pump.FixedUpdate(f);
    pump.Update(f);
    pump.LateUpdate(f);
    // The log follows the order of the three pump calls, then the order of Add within one beat. An
    // owner given to Add arrives as self, ahead of the deltas, and late handlers get no arguments
    // at all.
    EXPECT_EQ(Log(), "fixed:0.125 obj:0.5/0.25 fn late0");
}

TEST_F(PumpTest, AnEventFiredByAScriptPassesItsArgumentsAsGiven) {
    // Counted with select('#'): trailing nils count, and more than three arguments get through too.
    Run(R"(
        local e = UpdateBeat
        local owner = {}
        e:Add(function(...) note("fn" .. select('#', ...) .. ":" .. tostring((select(4, ...)))) end)
        e:Add(function(self, ...) note("owner" .. select('#', ...) .. tostring(self == owner)) end, owner)
        e:Fire()
        e:Fire(nil)
        e:Fire(1, 2, 3, 4, nil)
    )");
    // The last firing passes five values, the fifth nil, and both handlers count 5: the owner
    // comes in front as self and is not part of the count. With fewer than four arguments
    // select(4, ...) yields nothing, and the extra parentheses turn that into one nil for
    // tostring.
    EXPECT_EQ(Log(), "fn0:nil owner0true fn1:nil owner1true fn5:4 owner5true");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PumpTest, AFailingHandlerIsReportedAndTheOthersStillRun) {
    Run(R"(
        local function broken() error("handler broke") end
        UpdateBeat:Add(broken)
        UpdateBeat:Add(function() note("after") end)
    )");
    Frame(0.1);
    Frame(0.2);
    EXPECT_EQ(Log(), "after after");
    // One error per frame: a handler that fails stays registered and is tried again at the next
    // firing.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0].message(), HasSubstr("handler broke"));
    EXPECT_THAT(errors[0].traceback(), HasSubstr("test:2:"));
}

TEST_F(PumpTest, HandlersChangedDuringAFiringTakeEffectAsTheyShould) {
    Run(R"(
        local b = function() note("b") end
        local c = function() note("c") end
        UpdateBeat:Add(function()
          note("a")
          UpdateBeat:Remove(b)   -- later in the list: skipped at once
          UpdateBeat:Add(c)      -- added now: runs from the next firing
        end)
        UpdateBeat:Add(b)
    )");
    Frame(0.1);
    EXPECT_EQ(Log(), "a");
    Frame(0.2);
    EXPECT_EQ(Log(), "a a c");
    // The first handler adds c at each firing and duplicates are kept: after frame one the list is
    // a, c, and after frame two it is a, c, c. Removing b a second time changes nothing.
    EXPECT_EQ(Eval("UpdateBeat:Count()").Number(), 3);
}

TEST_F(PumpTest, WaitsResumeInTheRightFrame) {
    auto request = engine::MakeRef<FakeRequest>();
    FunctionRef start = Function(R"(
        return function(request)
          StartCoroutine(function() note("f0"); WaitFrames(2); note("f2") end)
          StartCoroutine(function() WaitSeconds(0.25); note("s") end)
          StartCoroutine(function() WaitForRequest(request); note("r") end)
          StartCoroutine(function() WaitFrames(1); note("n1"); WaitSeconds(0); note("n2") end)
        end)");
    start.Invoke(request);  // coroutines start at once, up to their first wait
    EXPECT_EQ(Log(), "f0");
    // Each coroutine is parked at its first wait, including the one that has already noted f0.
    EXPECT_EQ(pump.WaitingCount(), 4);
    Frame(0.1);
    EXPECT_EQ(Log(), "f0 n1");
    Frame(0.2);
    // WaitSeconds(0) still gives up the frame: n1 came at 0.1 and n2 comes only at 0.2. The 0.25
    // second wait is not due yet.
    EXPECT_EQ(Log(), "f0 n1 f2 n2");
    // Set between frames, so the poll in the next frame is the first to see it.
    request->done = true;
    Frame(0.3);
    EXPECT_EQ(Log(), "f0 n1 f2 n2 s r");
    EXPECT_EQ(pump.WaitingCount(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PumpTest, SecondsFollowGameTimeNotFrames) {
    Run("StartCoroutine(function() WaitSeconds(1) note('late') end)");
    // Four frames of delta 0.1 add up to only 0.4, so a wait that summed deltas would still be
    // pending at the end. The wait ends at 1.0 exactly, so reaching the due time is enough.
    Frame(0.5);
    Frame(0.5);  // a paused game: time stands still
    Frame(0.99);
    EXPECT_EQ(Log(), "");
    Frame(1.0);
    EXPECT_EQ(Log(), "late");
}

TEST(PumpStartTest, WaitsBegunBeforeTheFirstUpdateCountFromTheStartTime) {
    // The entry script runs before the pump's first update, long after the game clock started.
    hollin::testing::ResetProcessState();
    // Puts the game clock at 5 before the state and the pump exist. The wait is therefore due at 5
    // + 1 = 6; counted from zero, it would already be over at the 5.5 update.
    engine::FrameLoop::RunFrame(5.0f);
    ScriptState late_state;
    late_state.Start();
    ScriptPump late_pump(late_state);
    late_state.DoString("done = false; StartCoroutine(function() WaitSeconds(1) done = true end)", "=test");
    FrameInfo f;
    f.time = 5.5;
    late_pump.Update(f);
    EXPECT_FALSE(late_state.DoString("return done", "=test").at(0).Truthy())
        << "half a second has passed, not one";
    f.time = 6.0;
    late_pump.Update(f);
    EXPECT_TRUE(late_state.DoString("return done", "=test").at(0).Truthy());
    hollin::testing::ResetProcessState();
}

TEST_F(PumpTest, StoppedAndFailingCoroutines) {
    // The first coroutine is stopped while parked, so its note must not appear. The second fails
    // inside a nested function after resuming, which shows that the traceback is taken from the
    // coroutine's own stack.
    Run(R"(
        local co = StartCoroutine(function() WaitFrames(1) note("never") end)
        StopCoroutine(co)
        StartCoroutine(function()
          local function fails_later() WaitFrames(1) error("after the wait") end
          fails_later()
        end)
    )");
    Frame(0.1);
    Frame(0.2);
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].message(), HasSubstr("after the wait"));
    EXPECT_THAT(errors[0].traceback(), HasSubstr("fails_later"));
    EXPECT_THAT(ErrorOf("WaitFrames(1)"), HasSubstr("WaitFrames must be called inside a coroutine"));
}

TEST_F(PumpTest, ARequestThatCannotBeReadEndsTheWaitWithAnError) {
    auto request = engine::MakeRef<FakeRequest>();
    FunctionRef start = Function(R"(
        return function(request)
          StartCoroutine(function()
            WaitForRequest(request)
            note("resumed normally")
          end)
        end)");
    start.Invoke(request);
    // The coroutine is already parked on the request, so the object disappears while the wait
    // still refers to it.
    engine::DestroyImmediate(request);
    Frame(0.1);
    // The failed poll is raised inside the coroutine, at its wait.
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].message(), HasSubstr("FakeRequest.isDone: the object has been destroyed"));
    // A failed poll also drops the wait, so later frames do not report the same error again.
    EXPECT_EQ(pump.WaitingCount(), 0);
}

TEST_F(PumpTest, ThePumpDoesNothingOnceTheStateIsGone) {
    Run("UpdateBeat:Add(function() note('x') end)");
    Frame(0.1);
    state.Dispose();
    EXPECT_FALSE(pump.Running());
    // A frame after disposal has to be harmless, because the pump object outlives the VM it drove.
    Frame(0.2);
    EXPECT_EQ(pump.WaitingCount(), 0);
}

// Based on BindingTest and not PumpTest, so the component's pump is the only one this test
// attaches to the state.
TEST_F(BindingTest, TheComponentDrivesThePumpFromTheFrameLoop) {
    hollin::testing::ResetProcessState();
    Run("beats = {}; local function count(name) return function() beats[name] = (beats[name] or 0) + 1 end "
        "end\n"
        "UpdateBeat:Add(count('u')); LateUpdateBeat:Add(count('l')); FixedUpdateBeat:Add(count('f'))");
    auto root = engine::SceneObject::Create("GameManager");
    auto pump = root->AddComponent<ScriptPumpComponent>();
    pump->Launch(state);
    ASSERT_TRUE(pump->Running());
    for (int i = 0; i < 2; ++i) {
        // Starts run before the updates, as in a real frame. Two rounds give each beat a count of
        // exactly 2, which would also expose a beat fired twice per frame.
        engine::World::RunStarts();
        engine::World::RunFixedUpdates();
        engine::World::RunUpdates();
        engine::World::RunLateUpdates();
    }
    EXPECT_EQ(Eval("beats.u").Number(), 2);
    EXPECT_EQ(Eval("beats.l").Number(), 2);
    EXPECT_EQ(Eval("beats.f").Number(), 2);
    engine::DestroyImmediate(pump);
    // The state is still open here, so it is the destroyed component that ends the pump, not a
    // closed VM.
    EXPECT_FALSE(pump->Running());
    hollin::testing::ResetProcessState();
}

}  // namespace
}  // namespace hollin::binding::testing
