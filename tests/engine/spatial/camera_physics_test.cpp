// Cameras (screen points to rays and back, perspective and orthographic, viewports) and ray casts
// against box and sphere colliders: transforms, nearest hit, distance, layers, and colliders that
// ray casts must not see.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/app/screen.h"
#include "engine/engine_fixture.h"
#include "engine/engine_types.h"
#include "engine/scene/component_types.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/physics.h"

namespace hollin::engine::testing {
namespace {

// Builds small scenes from a camera or a few colliders and checks the engine's answers against
// points and distances worked out by hand. The fixture's helpers create the objects, and Forward
// casts one fixed ray from the origin along +z, so a scene is described by where its colliders lie
// relative to that line. The scene and the screen size are shared engine state, and the tests that
// walk a table reset the engine before building each row. Later tests feed camera rays straight
// into Physics::Raycast and load the same components from JSON through the type registry.
constexpr float kEps = 1e-3f;

// Compares axis by axis, so the error allowed is 1e-3 on each axis rather than on the length of
// the difference. A NaN component fails too, which the empty viewport check below relies on.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

class CameraPhysicsTest : public EngineTest {
  protected:
    /// A camera at `position` looking along +z, or turned by `euler`.
    static Ref<Camera> MakeCamera(Vector3 position = {}, Vector3 euler = {}) {
        auto o = SceneObject::Create("Camera");
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    // Center and size keep their defaults, a unit cube around the object, so the face towards the
    // origin lies 0.5 in front of `position`.
    static Ref<BoxCollider> MakeBox(const std::string& name, Vector3 position, int layer = 0) {
        auto o = SceneObject::Create(name);
        o->transform()->SetPosition(position);
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>();
    }
    // With no arguments the ray has no length limit and looks at all layers, so a miss then comes
    // from the colliders and not from the filter.
    static std::optional<RaycastHit> Forward(float max = std::numeric_limits<float>::infinity(),
                                             std::uint32_t mask = LayerMask::kEverything) {
        return Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, max, mask);
    }
};

TEST_F(CameraPhysicsTest, CamerasMapScreenPointsToRaysAndBack) {
    const Vector3 centre{640, 360, 0};
    auto perspective = MakeCamera();
    Ray r = perspective->ScreenPointToRay(centre);
    ExpectNear(r.origin, {0, 0, 0.3f}, "perspective ray starts on the near plane");
    ExpectNear(r.direction, {0, 0, 1}, "through the centre");
    // The top edge of the screen is half the field of view above the axis.
    const float top = std::tan(30.0f * 3.14159265f / 180.0f) * 10;
    // At depth 10 half the view is tan(30°) * 10 = 5.77 high, and 5.77 * 16 / 9 = 10.26 wide. A
    // point that far up or right must land on the edge of a 1280 by 720 screen.
    ExpectNear(perspective->WorldToScreenPoint({0, top, 10}), {640, 720, 10}, "top edge");
    ExpectNear(perspective->WorldToScreenPoint({top * 16 / 9, 0, 10}), {1280, 360, 10},
               "right edge by aspect");
    // Depth 0 leaves nothing to divide by in a perspective projection. The expected answer is the
    // screen centre with z 0, not an infinity.
    ExpectNear(perspective->WorldToScreenPoint({0, 0, 0}), {640, 360, 0}, "a point in the camera plane");
    r = perspective->ScreenPointToRay({1280, 720, 0});
    // The ray starts at z = 0.3, so it needs 9.7 more units of z to reach depth 10. Dividing by
    // direction.z turns that into a length along the slanted unit direction: here z is about 0.647
    // and the length about 14.98.
    ExpectNear(r.GetPoint(10 / r.direction.z - 0.3f / r.direction.z), {top * 16 / 9, top, 10},
               "corner ray reaches the projected corner");

    auto ortho = MakeCamera({0, 0, -5});
    ortho->orthographic = true;
    r = ortho->ScreenPointToRay({1280, 0, 0});
    // Half the view is 5 high and 5 * 16 / 9 = 8.89 wide. The near plane 0.3 in front of the
    // camera at z = -5 gives z = -4.7.
    ExpectNear(r.origin, {5.0f * 16 / 9, -5, -4.7f}, "orthographic ray starts at the view's corner");
    ExpectNear(r.direction, {0, 0, 1}, "and runs along the forward axis");
    // Depth counts from the camera and not from the near plane: 2 - (-5) = 7.
    ExpectNear(ortho->WorldToScreenPoint({5.0f * 16 / 9, 5, 2}), {1280, 720, 7}, "z is the depth");

    // Turned a quarter about y, the camera looks along +x.
    auto turned = MakeCamera({1, 2, 3}, {0, 90, 0});
    ExpectNear(turned->ScreenPointToRay(centre).direction, {1, 0, 0}, "turned camera");
    // Four units along +x from (1, 2, 3). The z of a screen point is a depth in the camera's own
    // frame, not a world z.
    ExpectNear(turned->ScreenToWorldPoint({640, 360, 4}), {5, 2, 3}, "depth along the forward axis");

    // Screen to world and back is the identity, for both projections and for a viewport.
    auto half = MakeCamera({0, 1, 0}, {10, 20, 0});
    // Viewports are given as fractions of the screen, so one half of 1280 by 720 gives the pixel
    // rectangle at (640, 360) with size 640 by 360. Its centre is (640 + 320, 360 + 180) = (960,
    // 540).
    half->viewportPosition = {0.5f, 0.5f};
    half->viewportSize = {0.5f, 0.5f};
    EXPECT_EQ(half->pixelRect(), (Rect{640, 360, 640, 360}));
    ExpectNear(half->ScreenPointToRay({960, 540, 0}).direction,
               half->gameObject()->transform()->rotation() * Vector3{0, 0, 1}, "viewport centre");
    // The depths 1, 7.5 and 30 are all above zero, since at depth 0 a perspective camera maps
    // different screen points to one place and nothing could be recovered. Two of the points lie
    // outside the viewport of `half`, and the mapping must still invert there.
    for (Camera* c : {perspective.get(), ortho.get(), turned.get(), half.get()})
        for (Vector3 p : {Vector3{0, 0, 1}, Vector3{100, 650, 7.5f}, Vector3{1280, 720, 30}})
            ExpectNear(c->WorldToScreenPoint(c->ScreenToWorldPoint(p)), p, "round trip");

    // The camera made under 16:9 must report the new aspect without being touched, so the aspect
    // follows the current screen. This comes last because the expectations above depend on 1280 by
    // 720.
    Screen::SetResolution(100, 100);
    EXPECT_FLOAT_EQ(perspective->aspect(), 1);
    EXPECT_THROW(Screen::SetResolution(0, 100), std::invalid_argument);
    // Zero width and height would make both the aspect and the position within the viewport a
    // division by zero.
    perspective->viewportSize = {0, 0};
    ExpectNear(perspective->ScreenPointToRay({7, 9, 0}).direction, {0, 0, 1},
               "an empty viewport casts through its centre, never NaN");
}

TEST_F(CameraPhysicsTest, CollidersHonourTheirTransform) {
    struct Case {
        std::string name;
        // Creation is put off until the row runs, because the reset before each row would wipe
        // anything built along with the table.
        std::function<void()> build;
        std::optional<float> distance;  // along +z from the origin; empty: a miss
    };
    // Half the diagonal of a unit square, about 0.707. A box turned 45 degrees about y points an
    // edge at the ray, so it is met at 10 - 0.707 = 9.293 instead of 9.5.
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {"unit box ahead",
         [] {
             MakeBox("B", {0, 0, 10});
         },
         9.5f},
        {"box behind",
         [] {
             MakeBox("B", {0, 0, -10});
         },
         std::nullopt},
        {"box beside",
         [] {
             // The box covers x from 1 to 2, which leaves the ray at x = 0 clear of it.
             MakeBox("B", {1.5f, 0, 10});
         },
         std::nullopt},
        {"box turned 45 degrees meets the ray at its edge",
         [] {
             MakeBox("B", {0, 0, 10})->transform()->SetEulerAngles({0, 45, 0});
         },
         10 - diagonal},
        {"box stretched along the ray",
         [] {
             // Half the depth becomes 0.5 * 4 = 2, so the near face moves up to z = 8.
             MakeBox("B", {0, 0, 10})->transform()->SetLocalScale({1, 1, 4});
         },
         8},
        {"box stretched sideways onto the ray",
         [] {
             // The same place as the miss above, but four times as wide: it now covers x from -0.5
             // to 3.5 and crosses the ray, while its depth is unchanged.
             MakeBox("B", {1.5f, 0, 10})->transform()->SetLocalScale({4, 1, 1});
         },
         9.5f},
        {"box sized and centred off its object",
         [] {
             auto b = MakeBox("B", {0, 3, 10});
             // The offset adds to the object's position: (0, 3 - 3, 10 + 1) puts the middle at z =
             // 11. Half of the depth 2 brings the near face to 10.
             b->center = {0, -3, 1};
             b->size = {2, 2, -2};  // signs ignored
         },
         10},
        {"box under a scaled parent",
         [] {
             auto parent = SceneObject::Create("P");
             parent->transform()->SetPosition({0, 0, 10});
             parent->transform()->SetLocalScale({2, 2, 2});
             // Passing false keeps the local values, so the box takes over the parent's place and
             // scale. It ends up 2 units wide at z = 10 and is met at 9.
             MakeBox("B", {})->transform()->SetParent(parent->transform(), false);
         },
         9},
        {"ray starting inside a box",
         [] {
             // The box covers z from -0.3 to 0.7 and so holds the ray's origin. Such a collider is
             // a miss; its far side at 0.7 is not reported.
             MakeBox("B", {0, 0, 0.2f});
         },
         std::nullopt},
        {"box scaled flat has no volume",
         [] {
             // The flattened box lies exactly in the plane y = 0 that the ray runs in, so a test
             // that ignored the zero scale could still report it.
             MakeBox("B", {0, 0, 10})->transform()->SetLocalScale({1, 0, 1});
         },
         std::nullopt},
        {"sphere ahead",
         [] {
             auto o = SceneObject::Create("S");
             o->transform()->SetPosition({0, 0, 10});
             o->AddComponent<SphereCollider>();
         },
         9.5f},
        {"sphere takes the largest scale",
         [] {
             auto o = SceneObject::Create("S");
             o->transform()->SetPosition({0, 0, 10});
             // A sphere stays a sphere under uneven scale: the radius is 0.5 * 4 = 2 in all
             // directions, though the scale along the ray is only 2. That gives 10 - 2 = 8.
             o->transform()->SetLocalScale({1, 4, 2});
             o->AddComponent<SphereCollider>();
         },
         8},
        {"sphere centre off the ray",
         [] {
             auto o = SceneObject::Create("S");
             o->transform()->SetPosition({0, 0, 10});
             // The centre is 1 above the ray and the radius only 0.5.
             o->AddComponent<SphereCollider>()->center = {0, 1, 0};
         },
         std::nullopt},
        {"sphere around the origin",
         [] { SceneObject::Create("S")->AddComponent<SphereCollider>()->radius = 2; }, std::nullopt},
    };
    for (const Case& c : cases) {
        ResetEngine();
        c.build();
        const auto hit = Forward();
        // An assertion rather than an expectation, because the lines below read both optionals
        // once the hit is known to exist.
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, kEps) << c.name;
        // The ray starts at the origin with a unit direction along +z, so the hit's z equals its
        // distance.
        ExpectNear(hit->point, {0, 0, *c.distance}, c.name);
        EXPECT_TRUE(hit->collider) << c.name;
    }
}

TEST_F(CameraPhysicsTest, TheNearestHitWithinTheDistanceOnTheMaskedLayersWins) {
    // The name has to be set before GetMask can turn "Far" into the bit of layer 9.
    LayerMask::SetLayerName(9, "Far");
    auto far = MakeBox("Far", {0, 0, 20}, 9);
    // Made after the far box, so the first expectation cannot pass merely because the first
    // collider created wins.
    auto near = MakeBox("Near", {0, 0, 10}, LayerMask::NameToLayer("3D"));
    EXPECT_EQ(Forward()->collider, Ref<Collider>(near));
    EXPECT_EQ(Forward(9.5f)->collider, Ref<Collider>(near)) << "the distance is inclusive";
    EXPECT_FALSE(Forward(9.49f));
    // The mask must apply before the nearest hit is chosen. Otherwise the near box would win and
    // then be rejected, leaving no hit.
    EXPECT_EQ(Forward(100, LayerMask::GetMask({"Far"}))->collider, Ref<Collider>(far));
    EXPECT_EQ(Forward(100, LayerMask::GetMask({"Far", "3D"}))->collider, Ref<Collider>(near));
    // A name without a layer adds nothing to the mask, and neither box is on "Default".
    EXPECT_FALSE(Forward(100, LayerMask::GetMask({"Default", "nonesuch"})));
    EXPECT_FALSE(Forward(100, 0));

    // Odd inputs hit nothing rather than something arbitrary.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}}));
    EXPECT_FALSE(Forward(-1));
    EXPECT_FALSE(Forward(std::numeric_limits<float>::quiet_NaN()));
    // The mask has 32 bits, so layer 40 has none, and even the mask for everything passes the box
    // over.
    near->gameObject()->SetLayer(40);
    EXPECT_EQ(Forward()->collider, Ref<Collider>(far)) << "a layer out of range is in no mask";

    // The direction need not be a unit vector; distances are in world units.
    near->gameObject()->SetLayer(0);
    // The length 5 must not leak into the result: measured in multiples of the direction the hit
    // would be at 1.9.
    EXPECT_NEAR(Physics::Raycast({{0, 0, 0}, {0, 0, 5}})->distance, 9.5f, kEps);
}

// A second box stays visible behind the hidden one. The ray has to pass through the near box and
// hit the far one, which shows that the collider was skipped and not that ray casts stopped
// working.
TEST_F(CameraPhysicsTest, RayCastsSeeOnlyLiveActiveEnabledColliders) {
    struct Case {
        std::string name;
        std::function<void(BoxCollider&)> hide;
    };
    const Case cases[] = {
        {"object inactive", [](BoxCollider& b) { b.gameObject()->SetActive(false); }},
        {"parent inactive",
         [](BoxCollider& b) {
             auto parent = SceneObject::Create("P");
             // The parent sits at the origin, unturned and unscaled, so the box stays in the ray's
             // path and only the inactive parent can hide it.
             b.transform()->SetParent(parent->transform());
             parent->SetActive(false);
         }},
        {"collider disabled", [](BoxCollider& b) { b.SetEnabled(false); }},
        {"collider destroyed", [](BoxCollider& b) { DestroyImmediate(Ref<Object>(&b)); }},
        {"object destroyed", [](BoxCollider& b) { DestroyImmediate(Ref<Object>(b.gameObject())); }},
    };
    for (const Case& c : cases) {
        ResetEngine();
        auto far = MakeBox("Far", {0, 0, 20});
        auto near = MakeBox("Near", {0, 0, 10});
        c.hide(*near);
        const auto hit = Forward();
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider, Ref<Collider>(far)) << c.name;
    }

    ResetEngine();
    auto box = SceneObject::CreateTemplate("Template");
    box->transform()->SetPosition({0, 0, 10});
    box->AddComponent<BoxCollider>();
    EXPECT_FALSE(Forward()) << "a template is not in the scene";

    auto kept = MakeBox("Kept", {0, 0, 10});
    // The object leaves the set that a scene load destroys, but it must stay visible to ray casts.
    DontDestroyOnLoad(*kept->gameObject());
    EXPECT_EQ(Forward()->collider, Ref<Collider>(kept)) << "objects kept across loads are hit";
}

TEST_F(CameraPhysicsTest, ACameraRayThroughTheScreenHitsWhatIsDrawnThere) {
    auto camera = MakeCamera({0, 0, -10});
    auto box = MakeBox("Box", {3, 2, 5});
    const Vector3 screen = camera->WorldToScreenPoint({3, 2, 5});
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(screen));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, Ref<Collider>(box));
    // The lower left corner looks away from the box: at the box's depth of 15 that ray is near
    // (-15.4, -8.7).
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({0, 0, 0})));

    camera->orthographic = true;
    camera->orthographicSize = 1;
    // With size 1 the view's upper right corner is at (1.78, 1). The box is centred at (1.6, 0.9)
    // and reaches 0.5 to each side, so it covers the corner ray.
    box->transform()->SetPosition({0.9f * 16 / 9, 0.9f, 5});
    const auto ortho_hit = Physics::Raycast(camera->ScreenPointToRay({1280, 720, 0}));
    ASSERT_TRUE(ortho_hit);
    // The near face is at z = 4.5, which is 14.5 from the camera at z = -10.
    EXPECT_NEAR(ortho_hit->distance, 14.5f - 0.3f, kEps) << "from the near plane";
}

TEST_F(CameraPhysicsTest, TheTypeRegistryLoadsCamerasAndColliders) {
    RegisterEngineTypes();
    // The fields loaded here are plain values, so the context only has to exist: it writes null,
    // resolves to an empty reference and leaves pointers as they are.
    struct NoRefs : RefContext {
        Json Write(const Object*) const override { return nullptr; }
        Ref<Object> Resolve(const Json&) const override { return {}; }
        Object* Remap(Object* o) const override { return o; }
    } ctx;
    // Finds the type by name, creates a component without a scene object and loads the registered
    // fields the JSON has. Fields it leaves out keep their defaults.
    auto load = [&](const std::string& type, const Json& fields) {
        const ComponentType* t = ComponentTypes::Find(type);
        EXPECT_NE(t, nullptr) << type;
        Ref<Component> c = t->create();
        for (const auto& f : t->fields)
            if (fields.contains(f.name)) f.load(*c, fields[f.name], ctx);
        return c;
    };
    // RefCast gives an empty reference for another type, so the assertion below also checks that
    // the registry created the right class.
    auto cam = RefCast<Camera>(
        load("Camera", {{"orthographic", true}, {"orthographicSize", 2.5}, {"viewportSize", {0.5, 1}}}));
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2.5f);
    EXPECT_EQ(cam->viewportSize, (Vector2{0.5f, 1}));
    EXPECT_EQ(cam->TypeName(), "Camera");
    auto box = RefCast<BoxCollider>(load("BoxCollider", {{"center", {1, 2, 3}}, {"size", {4, 5, 6}}}));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->center, (Vector3{1, 2, 3}));
    EXPECT_EQ(box->size, (Vector3{4, 5, 6}));
    auto sphere = RefCast<SphereCollider>(load("SphereCollider", {{"radius", 3}}));
    ASSERT_TRUE(sphere);
    EXPECT_FLOAT_EQ(sphere->radius, 3);
}

}  // namespace
}  // namespace hollin::engine::testing
