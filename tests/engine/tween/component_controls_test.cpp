// The twelve component-level controls: each acts on the tweens of the component's scene object (whichever
// of its components they target) and on no other object's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/component_controls.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween_manager.h"

namespace hollin::engine::tween::testing {
namespace {

constexpr float kFrame = 0.125f;

class ComponentControlsTest : public engine::testing::EngineTest {
  protected:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::RunSettledFrame(kFrame);
    }
};

TEST_F(ComponentControlsTest, EachControlActsOnTheTweensOfTheComponentsObject) {
    struct Case {
        const char* control;
        std::function<void(Tween&)> before;  // what the tween does first, where the control needs it
        std::function<int(const Component&)> apply;
        float at_once;    // x right after the control (the tween is at 5 when it acts)
        float two_later;  // x two frames (0.25 s) later
        bool active = true;
    };
    const auto none = [](Tween&) {};
    const Case cases[] = {
        {"toggle pause", none, [](const Component& c) { return TogglePauseTweens(c); }, 5, 5},
        {"smooth rewind", none, [](const Component& c) { return SmoothRewindTweens(c); }, 5, 2.5f},
        {"rewind", none, [](const Component& c) { return RewindTweens(c); }, 0, 0},
        {"restart", none, [](const Component& c) { return RestartTweens(c); }, 0, 2.5f},
        {"play forward", [](Tween& t) { t.PlayBackwards(); },
         [](const Component& c) { return PlayForwardTweens(c); }, 5, 7.5f},
        {"play backwards", none, [](const Component& c) { return PlayBackwardsTweens(c); }, 5, 2.5f},
        {"play", [](Tween& t) { t.Pause(); }, [](const Component& c) { return PlayTweens(c); }, 5, 7.5f},
        {"pause", none, [](const Component& c) { return PauseTweens(c); }, 5, 5},
        {"go to", none, [](const Component& c) { return GotoTweens(c, 0.25f); }, 2.5f, 2.5f},
        {"flip", none, [](const Component& c) { return FlipTweens(c); }, 5, 2.5f},
        {"kill", none, [](const Component& c) { return KillTweens(c); }, 5, 5, false},
        {"complete", none, [](const Component& c) { return CompleteTweens(c); }, 10, 10},
    };
    for (const Case& c : cases) {
        ResetEngine();
        Ref<SceneObject> mine = SceneObject::Create("mine");
        Ref<SceneObject> other = SceneObject::Create("other");
        // The control is called on another component of the same object than the one the tween moves.
        Ref<AudioSource> speaker = mine->AddComponent<AudioSource>();
        Ref<Tweener> t = LocalMove(*mine->transform(), {10, 0, 0}, 1);
        t->SetEase(Ease::Linear).SetAutoKill(false);
        LocalMove(*other->transform(), {10, 0, 0}, 1)->SetEase(Ease::Linear);
        Frames(4);
        c.before(*t);
        EXPECT_EQ(c.apply(*speaker), 1) << c.control;
        EXPECT_FLOAT_EQ(mine->transform()->localPosition().x, c.at_once) << c.control;
        Frames(2);
        EXPECT_FLOAT_EQ(mine->transform()->localPosition().x, c.two_later) << c.control;
        EXPECT_EQ(t->IsActive(), c.active) << c.control;
        EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 7.5f)
            << c.control << ": another object's tween";
    }
}

TEST_F(ComponentControlsTest, AControlOnAnObjectWithoutTweensChangesNothing) {
    Ref<SceneObject> idle = SceneObject::Create("idle");
    Ref<SceneObject> busy = SceneObject::Create("busy");
    LocalMove(*busy->transform(), {1, 0, 0}, 1);
    EXPECT_EQ(KillTweens(*idle->transform()), 0);
    EXPECT_EQ(CompleteTweens(*idle->transform()), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

}  // namespace
}  // namespace hollin::engine::tween::testing
