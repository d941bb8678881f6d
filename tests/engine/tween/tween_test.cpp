// Tweens frame by frame: eased values against the curves' closed forms, loops, delays, relative and
// reversed tweens, unscaled time, and the clean-up of tweens whose target is gone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweener.h"

namespace hollin::engine::tween::testing {
namespace {

// Runs tweens on local floats or on a transform one eighth of a second at a time and compares the
// values after chosen frames with numbers worked out separately. Of builds the tween, the test
// sets its options by chaining, and only Frames moves it. Start values are read when a tween
// begins and not when it is made, so what a test does between creation and the first frame
// matters. The time scales are global and affect running tweens.
constexpr float kFrame = 0.125f;  // exact in binary: elapsed times add up exactly

class TweenTest : public engine::testing::EngineTest {
  protected:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::RunSettledFrame(kFrame);
    }
    /// A tween of `value` to `end` over `seconds`.
    static Ref<ValueTweener<float>> Of(float& value, float end, float seconds) {
        // Getter and setter refer to the caller's variable, which must live as long as the tween
        // runs. No ease is set here, so tests that need straight-line values ask for Linear.
        return To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, seconds);
    }
};

TEST_F(TweenTest, ValuesFollowTheClosedFormOfEachCurveFrameByFrame) {
    constexpr double pi = std::numbers::pi;
    // Four parabolas, one for each bounce; the first reaches 1 at t = 1 / 2.75 because 7.5625 is
    // 2.75 squared. At t = 0.5 the second applies: 7.5625 * (0.5 - 0.5455)^2 + 0.75 = 0.7656, so
    // the tween shows 7.656.
    const auto out_bounce = [](double t) {
        if (t < 1 / 2.75) return 7.5625 * t * t;
        if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
        if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
        return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
    };
    struct Case {
        Ease ease;
        std::function<double(double)> curve;
    };
    // Sets how far OutBack shoots past its end: at t = 0.5 the curve is already at about 1.088, so
    // the tween shows 10.88 on its way to 10.
    const double s = 1.70158;
    const Case cases[] = {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InQuad, [](double t) { return t * t; }},
        {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
        {Ease::InOutSine, [&](double t) { return -(std::cos(pi * t) - 1) / 2; }},
        {Ease::InExpo, [](double t) { return std::pow(2, 10 * t - 10); }},
        {Ease::OutBack, [&](double t) { return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2); }},
        {Ease::OutElastic,
         [&](double t) { return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * 2 * pi / 3) + 1; }},
        {Ease::OutBounce, out_bounce},
    };
    for (const Case& c : cases) {
        ResetEngine();
        float value = 0;
        Of(value, 10, 1)->SetEase(c.ease);
        for (int frame = 1; frame <= 8; ++frame) {
            Frames(1);
            const double t = frame * kFrame;
            // The last frame must land exactly on the end value, whatever the formula says.
            // OutElastic's closed form gives about 1.0005 at t = 1, which would be 10.005 and
            // outside the tolerance.
            const double expected = frame == 8 ? 10 : 10 * c.curve(t);
            EXPECT_NEAR(value, expected, 1e-4) << EaseName(c.ease) << " at t = " << t;
        }
    }
}

TEST_F(TweenTest, LoopsRestartPlayBackOrGoOnFromTheirEnd) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // after frames 2, 4, 5, 8 and 12 of three 0.5 s loops from 0 to 10
    };
    // A loop takes four frames, so frames 4 and 8 fall on boundaries and show the start of the
    // next loop: 0 for Restart, 10 and then 0 for Yoyo, 10 and then 20 for Incremental. Frame 5 is
    // a quarter into the second loop, and frame 12 shows the end of the last.
    const Case cases[] = {
        {LoopType::Restart, {5, 0, 2.5f, 0, 10}},
        {LoopType::Yoyo, {5, 10, 7.5f, 0, 10}},
        {LoopType::Incremental, {5, 10, 12.5f, 20, 30}},
    };
    for (const Case& c : cases) {
        ResetEngine();
        float value = 0;
        int steps = 0, completes = 0;
        Of(value, 10, 0.5f)
            ->SetEase(Ease::Linear)
            .SetLoops(3, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int frame = 1; frame <= 12; ++frame) {
            Frames(1);
            if (frame == 2 || frame == 4 || frame == 5 || frame == 8 || frame == 12) seen.push_back(value);
        }
        EXPECT_THAT(seen, ::testing::Pointwise(::testing::FloatEq(), c.values)) << static_cast<int>(c.type);
        // The end of the last loop counts as a step as well as the completion.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        Frames(2);
        EXPECT_FLOAT_EQ(value, c.values.back()) << "a completed tween is killed and moves no more";
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, FewerLoopsSetWhileRunningEndTheTweenAtOnce) {
    float value = 0;
    int steps = 0, completes = 0;
    Ref<ValueTweener<float>> t = Of(value, 10, 0.5f);
    t->SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    Frames(10);  // 1.25 s: halfway through the third loop
    ASSERT_FLOAT_EQ(value, 5);
    ASSERT_EQ(steps, 2);
    EXPECT_EQ(t->CompletedLoops(), 2) << "an endless tween counts its loops too";
    // Two loops take 1.0 s and 1.25 s have passed already. Only the next step notices that; until
    // then the tween stays active and its counters must remain sensible.
    t->SetLoops(2);  // the tween is now past its end, in its last loop
    EXPECT_EQ(t->CompletedLoops(), 2);
    // The last loop is now the second, which began at 0.5: 1.25 - 0.5 = 0.75, more than the 0.5 s
    // a loop lasts.
    EXPECT_FLOAT_EQ(t->Elapsed(false), 0.75f) << "measured in the last loop";
    Frames(1);
    EXPECT_FLOAT_EQ(value, 10);
    // Two steps were counted while the tween was endless, and the shortened end adds exactly one.
    EXPECT_EQ(steps, 3) << "the end of the last loop is shown once";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
    float value = 0;
    std::vector<double> started;
    Of(value, 10, 0.5f)->SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] {
        started.push_back(Time::time());
    });
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0) << "waiting";
    value = 4;  // changed by someone else during the delay
    Frames(1);
    EXPECT_FLOAT_EQ(value, 4) << "the delay has just ended: the start value is what the target has now";
    // OnStart waits for the delay too: it runs at 0.25, the frame in which the start value is
    // read.
    EXPECT_EQ(started, std::vector<double>{0.25});
    Frames(1);
    // A quarter of the way from 4 to 10 is 5.5. Had the start value been taken at creation, this
    // would be 2.5.
    EXPECT_FLOAT_EQ(value, 4 + 6 * 0.25f);
    Frames(3);
    // Four frames after the delay ended, the full 0.5 s, so the delay is not taken out of the
    // duration.
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, RelativeAndFromTweensAndAZeroDuration) {
    float a = 2, b = 7, c = 0;
    const Ref<ValueTweener<float>> relative = Of(a, 3, 0.5f);
    // Makes the 3 a distance to add to the start value: the tween runs from 2 to 5 instead of from
    // 2 to 3.
    relative->SetEase(Ease::Linear).SetRelative();
    // Swaps the ends: 10 becomes the start, and the 7 held before becomes the end.
    Of(b, 10, 0.5f)->From().SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(b, 10) << "From jumps to the given value at once";
    int completes = 0;
    Of(c, 1, 0)->OnComplete([&] { ++completes; });
    // Halfway through the 0.5 s, so the expected values are 3.5 and 8.5.
    Frames(2);
    EXPECT_FLOAT_EQ(a, 2 + 3 * 0.5f);
    EXPECT_FLOAT_EQ(b, 10 - 3 * 0.5f) << "and goes back to the value it had";
    EXPECT_THROW(relative->From(), std::logic_error) << "too late once it has moved";
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_EQ(completes, 1) << "a zero duration completes at its first step";
    Frames(2);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 7);
}

TEST_F(TweenTest, IndependentTweensRunOnUnscaledTimeAndTheDriverScaleAppliesToAll) {
    float scaled = 0, independent = 0;
    Of(scaled, 1, 1)->SetEase(Ease::Linear);
    // The flag takes this tween off the game's time scale, so it keeps moving while that scale is
    // 0.
    Of(independent, 1, 1)->SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0) << "the game is paused";
    EXPECT_FLOAT_EQ(independent, 0.25f);
    Time::SetTimeScale(1);
    // The driver's scale multiplies both kinds of time: one frame now counts 0.25 s, taking the
    // paused tween from 0 to 0.25 and the independent one from 0.25 to 0.5.
    Tweens::SetTimeScale(2);
    Frames(1);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(independent, 0.5f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsKilledWithoutCallbacks) {
    Ref<SceneObject> o = SceneObject::Create("mover");
    int calls = 0;
    Ref<Tweener> t = LocalMove(*o->transform(), {10, 0, 0}, 1);
    // All three callbacks share one counter, so any of them running after the destruction would
    // show up. The 1 after the first frame comes from OnUpdate.
    t->OnUpdate([&] { ++calls; }).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);
    DestroyImmediate(Ref<Object>(o));
    // The tween is cleaned up on the next frame without writing to the destroyed transform, and
    // not even OnKill runs.
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ShortcutsMoveTheirTargets) {
    Ref<SceneObject> o = SceneObject::Create("thing");
    Transform& tr = *o->transform();
    Move(tr, {4, 0, 0}, 1)->SetEase(Ease::Linear);
    Scale(tr, {3, 3, 3}, 1)->SetEase(Ease::Linear);
    Rotate(tr, {0, 90, 0}, 1)->SetEase(Ease::Linear);
    // Half of the one second: position goes from 0 to 4 and scale from 1 to 3, so both stand at 2.
    // Three tweens run on one transform without disturbing each other.
    Frames(4);
    EXPECT_NEAR(tr.position().x, 2, 1e-5);
    EXPECT_NEAR(tr.localScale().y, 2, 1e-5);
    EXPECT_NEAR(tr.eulerAngles().y, 45, 1e-3) << "half way round the short way";
    Frames(4);
    EXPECT_NEAR(tr.eulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace hollin::engine::tween::testing
