// Components whose timing is real though nothing is drawn: animation states through their wrap modes and
// queue, particle systems that stop by themselves, and ray casts against capsules.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/spatial/animation.h"
#include "engine/spatial/collider_shapes.h"
#include "engine/spatial/particle_system.h"
#include "engine/spatial/physics.h"

namespace hollin::engine::testing {
namespace {

// Runs the engine in frames of 0.25 s and checks the state of animations and particle systems
// after a counted number of them, so each expected time is a multiple of 0.25. Playback starts
// through Play or on activation, and only FrameLoop::RunFrame moves it forward. The capsule test
// runs no frames: it asks the collider directly for the distance along a ray.
class TimedComponentsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Longer than any run here: the longest is ten frames, 2.5 s in all.
        Time::SetFixedDeltaTime(10.0f);
    }
    static void Frames(int n, float delta = 0.25f) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(delta);
    }
};

TEST_F(TimedComponentsTest, AnimationStatesFollowTheirWrapModes) {
    struct Case {
        WrapMode wrap;
        int frames;    // of 0.25 s, on a clip of 1 s
        bool playing;  // afterwards
        float time;    // afterwards
    };
    // Four frames reach the end of the clip exactly, and that already counts as ended. Looping
    // keeps the remainder, 1.25 - 1 = 0.25, while ClampForever keeps counting past the end to 1.5
    // and still plays. Default behaves like Once on this clip.
    const Case cases[] = {
        {WrapMode::Once, 3, true, 0.75f},        {WrapMode::Once, 4, false, 0},     // ends and rewinds
        {WrapMode::Default, 5, false, 0},        {WrapMode::Loop, 5, true, 0.25f},  // wraps around
        {WrapMode::ClampForever, 6, true, 1.5f},
    };
    for (const Case& c : cases) {
        // Names the failing row by wrap mode and frame count, since Once appears twice.
        SCOPED_TRACE(static_cast<int>(c.wrap) * 100 + c.frames);
        ResetEngine();
        // SetUp ran only once for the whole table, so the step is set again after each reset.
        Time::SetFixedDeltaTime(10.0f);
        auto animation = SceneObject::Create("Walker")->AddComponent<Animation>();
        auto clip = MakeRef<AnimationClip>("walk");
        clip->wrapMode = c.wrap;
        animation->AddClip(clip, "walk");
        ASSERT_TRUE(animation->Play("walk"));
        Frames(c.frames);
        EXPECT_EQ(animation->IsPlaying("walk"), c.playing);
        EXPECT_NEAR(animation->State("walk")->time, c.time, 1e-4f);
    }
}

TEST_F(TimedComponentsTest, AQueuedClipStartsWhenThePlayingOneEnds) {
    auto animation = SceneObject::Create("Walker")->AddComponent<Animation>();
    animation->AddClip(MakeRef<AnimationClip>("wave"), "wave");
    animation->AddClip(MakeRef<AnimationClip>("bow"), "bow");
    EXPECT_FALSE(animation->Play("dance")) << "no such clip";
    ASSERT_TRUE(animation->Play("wave"));
    ASSERT_TRUE(animation->PlayQueued("bow"));
    Frames(2);
    EXPECT_TRUE(animation->IsPlaying("wave"));
    EXPECT_FALSE(animation->IsPlaying("bow"));
    // One second is up. The queued clip must start in the very frame in which the first one ends,
    // with no frame between them in which nothing plays.
    Frames(2);
    EXPECT_FALSE(animation->IsPlaying("wave"));
    EXPECT_TRUE(animation->IsPlaying("bow"));
    Frames(4);
    // Four frames are just enough for the second clip of 1 s. This overload asks about the whole
    // component, so the queue must be empty as well.
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(TimedComponentsTest, AParticleSystemThatDoesNotLoopStopsAfterItsParticlesDie) {
    auto object = SceneObject::Create("Sparks");
    // The component plays as soon as it awakes. Keeping the object inactive lets loop, duration
    // and lifetime be set first.
    object->SetActive(false);
    auto sparks = object->AddComponent<ParticleSystem>();
    sparks->loop = false;
    sparks->duration = 1;
    sparks->startLifetime = 0.5f;
    object->SetActive(true);
    EXPECT_TRUE(sparks->isPlaying()) << "plays on awake";
    Frames(5);  // 1.25 s: past the duration, particles still alive
    EXPECT_TRUE(sparks->isPlaying());
    // The clock stops at the duration although 1.25 s have passed; the system counts as playing
    // until its last particles are gone.
    EXPECT_FLOAT_EQ(sparks->time(), 1.0f);
    sparks->Pause();
    // One second of pause is twice the particle lifetime, so particles that aged during it would
    // be dead before Play.
    Frames(4);
    EXPECT_TRUE(sparks->isPaused());
    sparks->Play();
    // The sixth frame that counts: 6 * 0.25 = 1.5 s, the duration of 1 plus the 0.5 that a
    // particle emitted at its very end can live.
    Frames(1);
    EXPECT_TRUE(sparks->isStopped()) << "1.5 s of play: duration and lifetime are over";
}

TEST_F(TimedComponentsTest, RaysHitCapsulesOnTheirSidesAndCaps) {
    auto object = SceneObject::Create("Pillar");
    object->transform()->SetPosition({0, 0, 10});
    auto capsule = object->AddComponent<CapsuleCollider>();  // y axis, radius 0.5, height 2
    struct Case {
        Vector3 origin;
        Vector3 direction;
        float distance;  // < 0: a miss
    };
    // The height of 2 includes the caps, so their centres are at y = ±0.5 and the top is at y = 1.
    // At y = 0.75 the ray passes 0.25 above a cap centre, where the half chord is sqrt(0.25 -
    // 0.0625) = 0.433, and it hits at 10 - 0.433 = 9.567. From y = 5 straight down, the top is 4
    // away.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 9.5f},                                            // the side
        {{0, 0.75f, 0}, {0, 0, 1}, 9.5f + (0.5f - std::sqrt(0.25f - 0.0625f))},  // the upper cap
        {{0, 1.2f, 0}, {0, 0, 1}, -1},                                           // over the top
        {{0, 5, 10}, {0, -1, 0}, 4.0f},                                          // down onto the top
        {{0.6f, 0, 0}, {0, 0, 1}, -1},                                           // beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin.y * 100 + c.origin.x);
        // Called on the collider itself, so layers, activity and other colliders play no part. It
        // returns only the distance, or nothing for a miss.
        const auto hit = capsule->Intersect(Ray{c.origin, c.direction});
        if (c.distance < 0) {
            EXPECT_FALSE(hit.has_value()) << hit.value_or(0);
        } else {
            ASSERT_TRUE(hit.has_value());
            EXPECT_NEAR(*hit, c.distance, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace hollin::engine::testing
