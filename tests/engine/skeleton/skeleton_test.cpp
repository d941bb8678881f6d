// Skeleton data from JSON (and the documents it refuses), animation state timing with its events and
// completions at their game times, and the skeleton graphic's box in snapshots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/time.h"
#include "engine/engine_types.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_renderer.h"
#include "engine/skeleton/skeleton_types.h"
#include "engine/ui/snapshot.h"
#include "engine/ui/ui_fixture.h"

namespace hollin::engine::skeleton::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An eighth of a second is exact in binary, so sums of these steps carry no rounding error and the
// logged times can be compared for equality. The 0.375 steps used below share this property.
constexpr float kFrame = 0.125f;

// The events of walk are listed out of time order, and one of them overrides only the string of
// the declared step, so that sorting and defaults can both be seen. The durations and event times
// are multiples of an eighth, which lets steps land on them exactly.
constexpr const char* kHero = R"({
  "name": "hero", "size": [40, 20],
  "bones": [{"name": "root"}, {"name": "hip", "parent": "root"}],
  "slots": [{"name": "body", "bone": "hip", "attachment": "body"}],
  "skins": ["default", "gold"],
  "events": [{"name": "step", "int": 1, "string": "left"}, {"name": "shout"}],
  "animations": [
    {"name": "walk", "duration": 1.0,
     "events": [{"time": 0.5, "name": "step", "string": "right"}, {"time": 0, "name": "step"}]},
    {"name": "jump", "duration": 0.5, "events": [{"time": 0.25, "name": "shout", "float": 2.5}]},
    {"name": "idle", "duration": 0.75}
  ]})";

Ref<SkeletonData> Hero() {
    return SkeletonData::Parse("hero.skeleton", kHero);
}

TEST(SkeletonDataTest, ADocumentGivesItsStructureAndTimedEvents) {
    const Ref<SkeletonData> d = Hero();
    // The name is the one passed to Parse, not the "name" inside the document, which is just hero.
    EXPECT_EQ(d->Name(), "hero.skeleton");
    EXPECT_FLOAT_EQ(d->width(), 40);
    ASSERT_EQ(d->bones().size(), 2u);
    // Bones refer to each other by index, and so do slots: root is 0 and hip is 1.
    EXPECT_EQ(d->bones()[1].parent, 0);
    EXPECT_EQ(d->FindSlot("body")->bone, 1);
    EXPECT_TRUE(d->HasSkin("gold"));
    const AnimationData* walk = d->FindAnimation("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->events.size(), 2u);
    EXPECT_FLOAT_EQ(walk->events[0].time, 0) << "events are in time order";
    EXPECT_EQ(walk->events[0].stringValue, "left") << "the declared default";
    EXPECT_EQ(walk->events[1].stringValue, "right") << "the event's own value";
    // Defaults apply field by field: this event gives its own string but no int, so the declared 1
    // remains.
    EXPECT_EQ(walk->events[1].intValue, 1);
    // With no "skins" in the document the list still holds one entry, default.
    EXPECT_EQ(SkeletonData::Parse("bare", R"({"animations": []})")->skins(),
              std::vector<std::string>{"default"});
}

// Every refusal must name the skeleton as passed to Parse and contain the row's fragment, which in
// many rows is the path to the faulty entry. An exception of another type is not caught and fails
// the test.
TEST(SkeletonDataTest, DocumentsThatCannotBeUsedAreRefusedWithThePlace) {
    struct Case {
        // An owned string, because the nesting row is put together at run time: its 20 brackets go
        // past the limit of 16.
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"[1, 2]", "must be an object"},
        {"{", "not JSON"},
        {R"({"bones": []})", "\"animations\" is missing"},
        {std::string(20, '[') + std::string(20, ']'), "nests deeper than 16"},
        {R"({"animations": [{"name": "a", "duration": -1}]})", "animations[0]: \"duration\" must be given"},
        {R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})", "used twice"},
        {R"({"animations": [{"name": "a", "duration": 1, "events": [{"name": "x", "time": 0}]}]})",
         "animations[0].events[0]: the event \"x\" is not declared"},
        {R"({"events": [{"name": "x"}], "animations": [{"name": "a", "duration": 1, "events": [{"name": "x", "time": 2}]}]})",
         "outside the animation's 0 to 1 seconds"},
        {R"({"bones": [{"name": "hip", "parent": "root"}, {"name": "root"}], "animations": []})",
         "bones[0]: the parent \"root\" is not an earlier bone"},
        {R"({"slots": [{"name": "s", "bone": "nope"}], "animations": []})", "slots[0]: the bone \"nope\""},
        {R"({"events": [{"name": "x", "float": 1e300}], "animations": []})", "out of range"},
        {R"({"events": [{"name": "x", "int": 1.5}], "animations": []})", "32-bit whole number"},
    };
    for (const Case& c : cases) {
        try {
            SkeletonData::Parse("bad", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SkeletonDataError& e) {
            EXPECT_THAT(e.what(), HasSubstr("skeleton 'bad'")) << c.text;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
    // One byte longer than the limit.
    const std::string huge(SkeletonLimits::kMaxBytes + 1, ' ');
    EXPECT_THROW(SkeletonData::Parse("huge", huge), SkeletonDataError);
}

/// A skeleton animation component on a live object, recording its notifications with the game time.
class SkeletonTest : public ui::testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterSkeletonTypes();
    }
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) FrameLoop::RunSettledFrame(dt);
    }
    /// Makes every notification of `state` note itself as "kind animation" or "event name".
    void Watch(AnimationState& state) {
        // Builds one callback per kind of notification. The time it notes is the game time at
        // delivery, not the moment inside the step: an event at 0.25 s passed by a step to 0.375
        // is logged with 0.375. The callbacks capture the fixture and write to its log, so they
        // must not run after it is gone.
        const auto note = [this](const char* kind) {
            return [this, kind](const Ref<TrackEntry>& e) {
                log.emplace_back(std::string(kind) + " " + e->animationName(), Time::time());
            };
        };
        state.callbacks.start = note("start");
        state.callbacks.interrupt = note("interrupt");
        state.callbacks.end = note("end");
        state.callbacks.complete = note("complete");
        state.callbacks.event = [this](const Ref<TrackEntry>&, const Ref<SkeletonEvent>& ev) {
            // An event without a string leaves a trailing space, hence the "event shout " expected
            // below.
            log.emplace_back("event " + ev->name + " " + ev->stringValue, Time::time());
        };
    }
    // Holds the notifications in the order of delivery; the tests compare that order as well as
    // the times.
    std::vector<std::pair<std::string, double>> log;
};

TEST_F(SkeletonTest, EventsAndCompletionsFireAtTheirGameTimes) {
    Ref<SkeletonAnimation> a = SceneObject::Create("hero")->AddComponent<SkeletonAnimation>();
    a->SetSkeletonData(Hero());
    ASSERT_TRUE(a->state());
    // Watching begins before the animation is named, because naming it starts it at once and the
    // start notification at 0.0 would otherwise be missed.
    Watch(*a->state());
    a->loop = true;
    a->SetAnimationName("walk");
    Frames(9);
    // The first step (to 0.125) passes the event at 0; the loop ends at exactly 1.0, and the event at
    // 0 of the next loop falls on the same instant.
    EXPECT_THAT(log, ElementsAre(std::pair("start walk", 0.0), std::pair("event step left", 0.125),
                                 std::pair("event step right", 0.5), std::pair("complete walk", 1.0),
                                 std::pair("event step left", 1.0)));
    // The track time runs on across loops, 9 * 0.125 = 1.125, while the animation time starts
    // again at each loop and stands at 0.125.
    EXPECT_FLOAT_EQ(a->state()->GetCurrent(0)->trackTime(), 1.125f);
    EXPECT_FLOAT_EQ(a->state()->GetCurrent(0)->animationTime(), 0.125f);
}

TEST_F(SkeletonTest, AQueuedAnimationTakesOverAtItsExactTimeAndTheSpeedsMultiply) {
    Ref<SkeletonAnimation> a = SceneObject::Create("hero")->AddComponent<SkeletonAnimation>();
    a->SetSkeletonData(Hero());
    AnimationState& s = *a->state();
    s.SetAnimation(0, "jump", false);
    // Set after jump has been started, so the log has no start entry for it.
    Watch(s);
    Ref<TrackEntry> idle = s.AddAnimation(0, "idle", false, 0);  // when jump's 0.5 s are over
    a->timeScale = 2;
    s.timeScale = 0.5f;  // together: game time
    Frames(2, 0.375f);   // 0.375 passes the shout at 0.25; 0.75 passes jump's end at 0.5
    // Completion comes first, then the interrupt and end of the old animation, then the start of
    // the new one. All four carry 0.75, the time of the step that passed jump's end.
    EXPECT_THAT(log, ElementsAre(std::pair("event shout ", 0.375), std::pair("complete jump", 0.75),
                                 std::pair("interrupt jump", 0.75), std::pair("end jump", 0.75),
                                 std::pair("start idle", 0.75)));
    EXPECT_EQ(s.GetCurrent(0), idle);
    EXPECT_FLOAT_EQ(idle->trackTime(), 0.25f) << "the rest of the step after jump ended";
    // Idle goes from 0.25 to 0.625 and then to 1.0, so the second of these steps passes its 0.75
    // s.
    Frames(2, 0.375f);  // 1.5: idle (0.75 s) completes once and holds
    EXPECT_EQ(log.back(), std::pair(std::string("complete idle"), 1.5));
    Frames(2, 0.375f);
    // The last entry is still the one from 1.5, so an animation that holds does not complete
    // again.
    EXPECT_EQ(log.back(), std::pair(std::string("complete idle"), 1.5));
    EXPECT_TRUE(idle->IsComplete());
}

// Both callbacks change the state that is just calling them. The log must still put a cause before
// its consequences: the event before the end of walk, and the completion of jump before it is
// interrupted and replaced.
TEST_F(SkeletonTest, ACallbackMaySetOrClearAnimationsWhileTheyAreDelivered) {
    Ref<SkeletonAnimation> a = SceneObject::Create("hero")->AddComponent<SkeletonAnimation>();
    a->SetSkeletonData(Hero());
    AnimationState& s = *a->state();
    Ref<TrackEntry> jump = s.SetAnimation(0, "jump", false);
    Watch(s);
    // Set on the entry itself, beside the callbacks that Watch put on the state; both kinds are
    // called. The references to s stay valid because it outlives the frames run here.
    jump->callbacks.complete = [&s](const Ref<TrackEntry>&) { s.SetAnimation(0, "idle", true); };
    Ref<TrackEntry> second = s.SetAnimation(1, "walk", true);
    second->callbacks.event = [&s](const Ref<TrackEntry>&, const Ref<SkeletonEvent>&) { s.ClearTrack(1); };
    Frames(4);
    EXPECT_EQ(s.GetCurrent(0)->animationName(), "idle");
    EXPECT_FALSE(s.GetCurrent(1)) << "cleared by its own first event";
    // Clearing a track ends its animation without an interrupt, unlike replacing one. Walk's event
    // at 0.5 is absent because its track was cleared at 0.125.
    EXPECT_THAT(log, ElementsAre(std::pair("start walk", 0.0), std::pair("event step left", 0.125),
                                 std::pair("end walk", 0.125), std::pair("event shout ", 0.25),
                                 std::pair("complete jump", 0.5), std::pair("interrupt jump", 0.5),
                                 std::pair("end jump", 0.5), std::pair("start idle", 0.5)));
    EXPECT_THROW(s.SetAnimation(0, "fly", false), std::invalid_argument);
    // Tracks count from zero, and kMaxTracks itself is already refused.
    EXPECT_THROW(s.SetAnimation(AnimationState::kMaxTracks, "idle", false), std::invalid_argument);
}

TEST_F(SkeletonTest, TheGraphicDrawsABoxWhereTheSkeletonIs) {
    Ref<SceneObject> canvas = MakeCanvas("canvas");
    Ref<SceneObject> o = MakeRect("hero", canvas->transform(), {20, 10, 40, 20});
    Ref<SkeletonGraphic> g = o->AddComponent<SkeletonGraphic>();
    g->color = {1, 0, 0, 1};
    // Chosen before the data is set, since setting the data starts it: the track is occupied
    // before a frame has run.
    g->startingAnimation = "walk";
    g->SetSkeletonData(Hero());
    ASSERT_TRUE(g->state()->GetCurrent(0));
    Frame(kFrame);
    EXPECT_FLOAT_EQ(g->state()->GetCurrent(0)->trackTime(), kFrame) << "the graphic plays in game time too";
    const ui::RgbaImage img = ui::Snapshot::Render(100, 50);
    const auto red = [&](int x, int y) {  // screen coordinates, y up
        // The image stores its top row first, so y is turned over to count from the bottom.
        const std::uint8_t* p = img.At(x, img.height - 1 - y);
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    };
    EXPECT_TRUE(red(20, 10)) << "a corner of the box";
    // The rectangle starts at (20, 10) and is 40 by 20, so its last pixel is (59, 29), the corner
    // opposite the one above.
    EXPECT_TRUE(red(59, 29));
    EXPECT_TRUE(red(40, 11)) << "the bottom edge";
    EXPECT_FALSE(red(40, 20)) << "the inside is not filled";
    EXPECT_FALSE(red(61, 20)) << "outside";
}

}  // namespace
}  // namespace hollin::engine::skeleton::testing
