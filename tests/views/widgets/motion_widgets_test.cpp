// The motion and camera widgets frame by frame with chosen frame times: parallax layers behind a
// scroll view and the device's tilt, the turntable chooser's angles and shading, the camera control
// on injected axes, the spinner, the self-destroying and the kept objects, the animation event relay
// and the position pin.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/renderer.h"
#include "engine/ui/scroll_rect.h"
#include "support/wav_files.h"
#include "views/ui_host_fixture.h"
#include "views/widgets/ani_event_handler.h"
#include "views/widgets/game_choose_rotation.h"
#include "views/widgets/motion_aids.h"
#include "views/widgets/perspective_ui.h"

namespace hollin::views::widgets::testing {

using namespace views::testing;
namespace {

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using ::testing::ElementsAre;

/// Two rotations agree when they turn the three axes to the same places.
void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what) {
    // A quaternion and its negative describe the same rotation, so comparing components could fail
    // for equal turns. Comparing where the axes end up avoids that.
    for (const Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
        const Vector3 pa = a * axis, pb = b * axis;
        EXPECT_NEAR(pa.x, pb.x, 1e-4) << what;
        EXPECT_NEAR(pa.y, pb.y, 1e-4) << what;
        EXPECT_NEAR(pa.z, pb.z, 1e-4) << what;
    }
}

// Adds nothing to the host fixture; it gives these tests a suite name of their own and a common
// base for the fixtures below.
class MotionWidgetsTest : public UiHostTest {};

// ---- PerspectiveUI ----

class ParallaxTest : public MotionWidgetsTest {
  protected:
    void SetUp() override {
        MotionWidgetsTest::SetUp();
        canvas_ = MakeCanvas("Canvas");
        auto view = MakeImage("Scroll", canvas_->transform(), {0, 0, 400, 300})->gameObject();
        scroll_ = view->AddComponent<engine::ui::ScrollRect>();
        // Without limits and without inertia the content stays exactly where a test puts it.
        // Otherwise the scroll view could pull it back or let it drift, and the expected offsets
        // would no longer be exact.
        scroll_->movementType = engine::ui::MovementType::Unrestricted;
        scroll_->inertia = false;
        content_ = Ref<SceneObject>(MakeImage("Content", view->transform(), {0, 0, 1600, 300})->gameObject());
        scroll_->content = Ref<engine::RectTransform>(content_->rectTransform());
        layer_ = MakeRect("Far", canvas_->transform(), {100, 100, 10, 10});
        parallax_ = SceneObject::Create("Parallax")->AddComponent<PerspectiveUI>();
        // The layer follows with factor 0.5 across and 0 up and down. No scroll view is linked
        // here, so each test chooses whether scrolling, tilt or a direct call moves it.
        parallax_->m_UILayers = {{Ref<engine::Transform>(layer_->transform()), {}, {0.5f, 0}, {}}};
    }
    Ref<SceneObject> canvas_, content_, layer_;
    Ref<engine::ui::ScrollRect> scroll_;
    Ref<PerspectiveUI> parallax_;
};

TEST_F(ParallaxTest, ALayerMovesByItsFactorOfTheScrollContentsDisplacement) {
    parallax_->m_FollowScroll = scroll_;
    // The starting positions of content and layer are taken in this frame, so the content may be
    // moved only afterwards; moved earlier, its new place would count as the start.
    Frame();  // start: positions taken
    const Vector3 start = layer_->transform()->localPosition();
    // A shift of (100, 40) times the factors (0.5, 0) moves the layer by (50, 0).
    content_->transform()->SetLocalPosition(content_->transform()->localPosition() + Vector3{100, 40, 0});
    Frame();  // the scroll view reports the move
    const Vector3 now = layer_->transform()->localPosition();
    EXPECT_FLOAT_EQ(now.x, start.x + 50);
    EXPECT_FLOAT_EQ(now.y, start.y) << "factor 0 vertically";
    EXPECT_EQ(parallax_->m_Offset, (engine::Vector2{100, 40}));

    // Offsets never pile up: a script's offset places the layer from its start again.
    parallax_->SetOffset({-20, 0});
    EXPECT_FLOAT_EQ(layer_->transform()->localPosition().x, start.x - 10);
}

TEST_F(ParallaxTest, TheTiltOffsetGrowsWithTheRotationRateAndIsCappedFromAboveOnly) {
    // The platform has to be set before the first frame, because the widget decides at its start
    // whether tilt is used.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto tilt = SceneObject::Create("Tilt");
    // A start away from the origin shows that the offset is added to the tilt object's own
    // position: 5 + 10 = 15 after two frames.
    tilt->transform()->SetLocalPosition({5, 5, 0});
    parallax_->m_useGyro = true;
    parallax_->m_GyroOffsetMax = {20, 10};
    parallax_->m_GyroTransform = Ref<engine::Transform>(tilt->transform());
    // One unit of rotation about y moves the x offset by 20 a second, which is 5 in each frame of
    // 0.25 s.
    engine::Input::gyro().rotationRateUnbiased = {0, 1, 0};
    Frame(0.25f);  // start, then the frame's re-application: 0.25 s of tilt
    EXPECT_TRUE(engine::Input::gyro().enabled);
    EXPECT_FLOAT_EQ(parallax_->gyro_offset.x, 5);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(parallax_->gyro_offset.x, 10) << "20 per second";
    EXPECT_FLOAT_EQ(tilt->transform()->localPosition().x, 15);
    // Half of the offset of 10 is measured from the recorded m_InitPosition, so the layer stands 5
    // from its start.
    EXPECT_FLOAT_EQ(layer_->transform()->localPosition().x, parallax_->m_UILayers[0].m_InitPosition.x + 5)
        << "the layer takes its factor of it";
    // Eight more frames would carry the offset from 10 to 50, but the maximum of 20 holds it.
    for (int i = 0; i < 8; ++i) Frame(0.25f);
    EXPECT_FLOAT_EQ(parallax_->gyro_offset.x, 20) << "capped";

    engine::Input::gyro().rotationRateUnbiased = {0, -1, 0};
    // Each frame takes off 5, so the offset passes -20 unhindered and ends at -40: m_GyroOffsetMax
    // bounds the positive side alone.
    for (int i = 0; i < 12; ++i) Frame(0.25f);  // 3 s the other way: 20 - 60
    EXPECT_FLOAT_EQ(parallax_->gyro_offset.x, -40) << "no lower cap";
    EXPECT_FLOAT_EQ(parallax_->gyro_offset.y, 0) << "no rotation about x";
}

TEST_F(ParallaxTest, OffPhonesTheTiltIsSwitchedOffAtStart) {
    // Settings and rotation rate match the test above, so the platform alone accounts for the
    // different outcome.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    parallax_->m_useGyro = true;
    parallax_->m_GyroOffsetMax = {20, 10};
    parallax_->m_GyroTransform = Ref<engine::Transform>(SceneObject::Create("Tilt")->transform());
    engine::Input::gyro().rotationRateUnbiased = {0, 1, 0};
    Frame(0.25f);
    EXPECT_FALSE(parallax_->m_useGyro);
    EXPECT_TRUE(engine::Input::gyro().enabled) << "the gyroscope is switched on all the same";
    // Applying an offset by hand would be another chance for the tilt to grow; with m_useGyro
    // cleared it stays at 0.
    parallax_->SetOffset({10, 0});
    EXPECT_FLOAT_EQ(parallax_->gyro_offset.x, 0);
}

// ---- GameChooseRotation ----

class TurntableTest : public MotionWidgetsTest {
  protected:
    /// A ring of `n` items, item i at local depth `depths[i]` (0 where not given).
    void MakeRing(int n, std::vector<float> depths = {}) {
        ring_ = SceneObject::Create("Ring");
        for (int i = 0; i < n; ++i) {
            auto item = SceneObject::Create("Item" + std::to_string(i));
            item->transform()->SetParent(ring_->transform());
            // Items without a given depth sit at 0, so a ring made without depths has them all at
            // the front.
            item->transform()->SetLocalPosition({0, 0, i < static_cast<int>(depths.size()) ? depths[i] : 0});
            auto sprite = SceneObject::Create("Sprite");
            sprite->transform()->SetParent(item->transform());
            // An alpha other than 1 lets the shading test see that only the colour channels are
            // written.
            sprite->AddComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0.5f};
            sprite->SetActive(false);  // inactive sprites are shaded too
            sprites_.push_back(sprite->GetComponent<engine::SpriteRenderer>());
        }
        // The chooser starts in the first Frame, so a test can still change start_obj after
        // MakeRing and have it take effect.
        chooser_ = SceneObject::Create("Chooser")->AddComponent<GameChooseRotation>();
        chooser_->obj = ring_;
    }
    Ref<SceneObject> ring_;
    std::vector<Ref<engine::SpriteRenderer>> sprites_;
    Ref<GameChooseRotation> chooser_;
};

TEST_F(TurntableTest, SetIndexTurnsTheRingAndTurnsEachItemBack) {
    MakeRing(8);
    Frame();
    // Eight items share the full turn: 360 / 8 = 45 degrees, and index 3 then means 3 x 45 = 135.
    EXPECT_FLOAT_EQ(chooser_->GetSingleAngle(), 45);
    chooser_->SetIndex(3);
    EXPECT_FLOAT_EQ(chooser_->angle, 135);
    EXPECT_EQ(chooser_->start_obj, 3);
    ExpectSameRotation(ring_->transform()->localRotation(), Quaternion::Euler({0, 135, 0}), "the ring");
    // Each item is turned by the opposite angle, so ring and item cancel out, 135 - 135 = 0, and
    // every picture keeps facing the viewer while the ring turns.
    for (int i = 0; i < 8; ++i)
        ExpectSameRotation(ring_->transform()->GetChild(i)->localRotation(), Quaternion::Euler({0, -135, 0}),
                           "item " + std::to_string(i));
    ExpectSameRotation(ring_->transform()->GetChild(0)->rotation(), Quaternion{}, "items face forward");

    // Turning again from there keeps the other axes as they were.
    ring_->transform()->SetLocalEulerAngles({10, 135, 0});
    chooser_->SetAngle(200);
    ExpectSameRotation(ring_->transform()->localRotation(), Quaternion::Euler({10, 200, 0}), "a tilted ring");
    ExpectSameRotation(ring_->transform()->GetChild(5)->localRotation(), Quaternion::Euler({0, -200, 0}),
                       "item 5");
}

TEST_F(TurntableTest, ItemsDarkenWithTheirDistanceFromTheFrontDepth) {
    MakeRing(4, {0, 1.5f, 3, 4});
    Frame();  // start: the front depth is item 0's
    // Brightness is 1 minus the distance divided by 3, held at 0 from below: depth 1.5 gives 0.5,
    // depth 3 gives 0, and depth 4 would give about -0.33.
    const float expected[] = {1, 0.5f, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(sprites_[i]->color.r, expected[i]) << "item " << i;
        EXPECT_FLOAT_EQ(sprites_[i]->color.b, expected[i]) << "item " << i;
        EXPECT_FLOAT_EQ(sprites_[i]->color.a, 0.5f) << "alpha kept";
    }
    // Half a turn about y flips the sign of the depth. The distance counts without its sign, so
    // 1.5 in front shades like 1.5 behind.
    chooser_->SetAngle(180);  // item 1 swings to depth -1.5: as far from the front
    EXPECT_NEAR(sprites_[1]->color.g, 0.5f, 1e-4);
}

TEST_F(TurntableTest, ChildCountAndEmptyRings) {
    MakeRing(5);
    // The count is a float: item i stays active while i is below 2.5, so items 0, 1 and 2 stay and
    // the rest are switched off.
    chooser_->SetChildCount(2.5f);
    std::vector<bool> active;
    for (int i = 0; i < 5; ++i) active.push_back(ring_->transform()->GetChild(i)->gameObject()->activeSelf());
    EXPECT_THAT(active, ElementsAre(true, true, true, false, false));

    // With no children there is nothing to divide 360 by, so the single angle is 0 and any index
    // leads to angle 0.
    chooser_->obj = SceneObject::Create("EmptyRing");
    EXPECT_FLOAT_EQ(chooser_->GetSingleAngle(), 0);
    chooser_->SetIndex(2);
    EXPECT_FLOAT_EQ(chooser_->angle, 0);
}

TEST_F(TurntableTest, AStartIndexOutsideTheRingKeepsTheFrontDepthAtZero) {
    MakeRing(3, {2, 2, 2});
    // Index 9 has no item among three, so no depth can be read and minz keeps 0. Items at depth 2
    // then get 1 - 2 / 3, a third of full brightness; measured from their own depth they would be
    // fully bright.
    chooser_->start_obj = 9;
    Frame();
    EXPECT_FLOAT_EQ(chooser_->minz, 0);
    EXPECT_NEAR(sprites_[0]->color.r, 1 - 2.0f / 3, 1e-5);
}

// ---- CameraMove ----

struct WheelCase {
    bool orthographic;
    // Both values are checked in both cases, so a wheel that also changed the other projection's
    // setting would be caught.
    float size_after, fov_after;
};

void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << (c.orthographic ? "orthographic" : "perspective");
}

// The host fixture brings the GoogleTest base already, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class CameraWheelTest : public MotionWidgetsTest, public ::testing::WithParamInterface<WheelCase> {};

INSTANTIATE_TEST_SUITE_P(Projections, CameraWheelTest,
                         ::testing::Values(WheelCase{true, 4, 60}, WheelCase{false, 5, 59}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must differ within the suite.
                             return info.param.orthographic ? "Orthographic" : "Perspective";
                         });

TEST_P(CameraWheelTest, TheWheelZoomsTheCamerasOwnProjection) {
    auto cam = SceneObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->orthographic = GetParam().orthographic;
    auto mover = SceneObject::Create("Mover")->AddComponent<CameraMove>();
    mover->targetCam = cam;
    // An axis value of 0.1 comes out as one step of 1: the size goes from 5 to 4, or the field of
    // view from 60 to 59.
    engine::Input::SetAxis("Mouse ScrollWheel", 0.1f);
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, GetParam().size_after);
    EXPECT_FLOAT_EQ(cam->fieldOfView, GetParam().fov_after);
}

TEST_F(MotionWidgetsTest, TheCameraMovesInItsOwnSpacePerFrameAndTurnsOnlyWhileTheRightButtonIsHeld) {
    auto cam_obj = SceneObject::Create("Cam");
    auto cam = cam_obj->AddComponent<engine::Camera>();
    // The quarter turn makes the camera's right differ from the world's, so a move along world
    // axes would fail the check on x and z.
    cam_obj->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));  // its right is the world's -z
    auto mover = SceneObject::Create("Mover")->AddComponent<CameraMove>();
    mover->targetCam = cam;
    engine::Input::SetAxis("Horizontal", 1);
    engine::Input::SetAxis("Vertical", 0.5f);
    // The mouse already moves in the first frame, while the button is up, to show that the axis
    // alone does not turn the camera.
    engine::Input::SetAxis("Mouse X", 3);
    // A long frame of 0.5 s would halve the move if it were scaled by time; an axis of 1 still
    // gives 0.1.
    Frame(0.5f);
    const Vector3 p = cam_obj->transform()->position();
    const Vector3 right = Quaternion::Euler({0, 90, 0}) * Vector3{0.1f, 0, 0};
    EXPECT_NEAR(p.x, right.x, 1e-5);
    EXPECT_NEAR(p.z, right.z, 1e-5);
    EXPECT_NEAR(p.y, 0.05f, 1e-5) << "up, not forward; not scaled by the frame time";
    ExpectSameRotation(cam_obj->transform()->rotation(), Quaternion::Euler({0, 90, 0}),
                       "no turn without the button");

    // Injected axes keep their value until cleared. The two move axes are dropped, while "Mouse X"
    // stays at 3 for the turn that follows.
    engine::Input::ClearAxis("Horizontal");
    engine::Input::ClearAxis("Vertical");
    engine::InputEvent press;
    press.kind = engine::InputEvent::Kind::PointerDown;
    press.button = 1;
    // The queued press is taken in by the next Frame, which then turns the camera from 90 by 3 x 2
    // to 96 degrees.
    engine::Input::Queue(press);
    Frame();
    ExpectSameRotation(cam_obj->transform()->rotation(), Quaternion::Euler({0, 96, 0}),
                       "Mouse X x 2 about y");
}

// ---- Rotate, DestroySelfAfterAudio, DontDestroy, debugcanvas ----

TEST_F(MotionWidgetsTest, TheSpinnerTurnsOneHundredDegreesPerSecond) {
    auto obj = SceneObject::Create("Spinner");
    // The spinner has to continue from the object's own angle: 10 plus three frames of 3.33 make
    // 20, where a start from 0 would end at 10.
    obj->transform()->SetEulerAngles({0, 10, 0});
    auto spin = obj->AddComponent<Rotate>();
    for (int i = 0; i < 3; ++i) Frame(1.0f / 30);
    EXPECT_NEAR(spin->angle.y, 10 + 3 * (100.0f / 30), 1e-3)
        << "about 3.33 degrees a frame at 30 frames a second";
    ExpectSameRotation(obj->transform()->rotation(), Quaternion::Euler({0, 20, 0}), "the object");
}

TEST_F(MotionWidgetsTest, AnObjectWhoseAudioIsNotPlayingByItsFirstFrameGoesAtOnce) {
    auto silent = SceneObject::Create("NoSource");
    silent->AddComponent<DestroySelfAfterAudio>();
    auto idle = SceneObject::Create("IdleSource");
    // A source that exists but does not play has to count the same as no source at all, so both
    // objects go in the first frame.
    idle->AddComponent<engine::AudioSource>()->playOnAwake = false;
    idle->AddComponent<DestroySelfAfterAudio>();
    Frame();
    // The reference turns false once its object is destroyed, which is how these tests see that it
    // is gone.
    EXPECT_FALSE(silent);
    EXPECT_FALSE(idle);
}

TEST_F(MotionWidgetsTest, AnObjectWhoseAudioPlaysGoesOnceItsClipHasEnded) {
    auto noisy = SceneObject::Create("Noise");
    auto source = noisy->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // 4000 samples at 8000 a second make a clip of 0.5 s; the frame counts below depend on this
    // length.
    source->clip.Set(engine::RefCast<engine::AudioClip>(
        engine::AssetDecoders::Decode("beep.wav", engine::AssetBytesOf(hollin::testing::WavBytes(
                                                      1, 8000, 16, hollin::testing::Constant(4000, 1000))))));
    ASSERT_TRUE(source->clip.get());
    // Playback must begin before the first frame, since an object that is silent by then is
    // removed at once.
    source->Play();
    noisy->AddComponent<DestroySelfAfterAudio>();
    for (int i = 0; i < 3; ++i) Frame(0.125f);
    EXPECT_TRUE(noisy) << "0.375 s into a 0.5 s clip";
    // Three more frames bring the total to 0.75 s, well past the end, so the check does not hang
    // on the exact frame in which playback stops.
    for (int i = 0; i < 3; ++i) Frame(0.125f);
    EXPECT_FALSE(noisy) << "the clip has ended";
}

TEST_F(MotionWidgetsTest, AKeptObjectSurvivesASceneLoad) {
    engine::SceneManager::RegisterScene("Next", engine::Json::parse(R"({"name": "Next", "objects": []})"));
    auto kept = SceneObject::Create("Kept");
    kept->AddComponent<DontDestroy>();
    auto lost = SceneObject::Create("Lost");
    // The component needs a frame to mark its object as persistent; a scene loaded before that
    // would take the object along.
    Frame();
    engine::SceneManager::LoadSceneNow("Next");
    Frame();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept->IsPersistent());
    EXPECT_FALSE(lost);
}

TEST_F(MotionWidgetsTest, ThePinMirrorsThePositionAndHoldsTheObjectWhileSet) {
    auto obj = SceneObject::Create("Probe");
    obj->transform()->SetPosition({1, 2, 3});
    auto pin = obj->AddComponent<debugcanvas>();
    Frame();
    EXPECT_EQ(pin->world_position, (Vector3{1, 2, 3}));
    // The target does nothing until is_set is true as well.
    pin->target_position = {7, 8, 9};
    pin->is_set = true;
    // Within one frame the position is copied first and the object moved second, so world_position
    // still shows (1, 2, 3) while the object already stands at (7, 8, 9).
    Frame();
    EXPECT_EQ(obj->transform()->position(), (Vector3{7, 8, 9}));
    EXPECT_EQ(pin->world_position, (Vector3{1, 2, 3})) << "mirrored before pinning";
    // The object is moved away while is_set holds, to show that the pin acts in each frame and not
    // just once when switched on.
    obj->transform()->SetPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(obj->transform()->position(), (Vector3{7, 8, 9}));
}

// ---- AniEventHandler ----

TEST_F(MotionWidgetsTest, AnimationEventsReachTheLastRegisteredFunction) {
    auto relay = SceneObject::Create("Anim")->AddComponent<AniEventHandler>();
    relay->AniEventCallBack(1);  // none registered: nothing
    relay->RegCallback(Recorder("first"));
    relay->AniEventCallBack(2);
    // Registering replaces the earlier function, so event 3 reaches "second" alone and "first"
    // does not hear it.
    relay->RegCallback(Recorder("second"));
    relay->AniEventCallBack(3);
    EXPECT_THAT(TakeCalls(), ElementsAre("first(2)", "second(3)"));

    // The script hands back a function that raises an error. The error must end up in the reported
    // list with its text and not escape through AniEventCallBack.
    const auto failing = lua().DoString("return function(n) error('bad event ' .. n) end");
    relay->RegCallback(*failing[0].Get<binding::FunctionRef>());
    relay->AniEventCallBack(4);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], ::testing::HasSubstr("bad event 4"));
    // After the failed call the relay still accepts a new function and delivers to it, so one
    // broken script does not block later events.
    relay->RegCallback(Recorder("third"));
    relay->AniEventCallBack(5);
    EXPECT_THAT(TakeCalls(), ElementsAre("third(5)")) << "the relay goes on";
}

}  // namespace
}  // namespace hollin::views::widgets::testing
