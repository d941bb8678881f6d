// Util.Click3DObject: picking the object on the layer "3D" under a screen point, from C++ and scripts.

#include <gtest/gtest.h>

#include <string>

#include "binding/script_state.h"
#include "engine/app/screen.h"
#include "engine/engine_types.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/physics.h"
#include "script/runtime/lua_binder.h"
#include "script/util/util.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

class Click3DTest : public ScriptTest {
  protected:
    // The collider keeps its default size and the object its default rotation, so position and
    // layer are all that tell the boxes apart.
    static Ref<SceneObject> MakeBox(const std::string& name, Vector3 position, int layer) {
        auto o = SceneObject::Create(name);
        o->transform()->SetPosition(position);
        o->SetLayer(layer);
        o->AddComponent<engine::BoxCollider>();
        return o;
    }
};

// Both boxes stand on the camera's axis, so the layer and the distance alone decide which one a
// click at the centre picks.
TEST_F(Click3DTest, PicksTheNearestObjectOnThe3DLayerWithinTheDistance) {
    const int layer_3d = engine::LayerMask::NameToLayer("3D");
    auto camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    auto blocker = MakeBox("Blocker", {0, 0, 5}, 0);  // nearer, but not on the layer "3D"
    auto target = MakeBox("Target", {0, 0, 10}, layer_3d);
    // Half of 1280 by 720: the picks below rely on a screen of that size, whereas the script test
    // works the centre out from Engine.Screen.
    const Vector3 centre{640, 360, 0};
    // Click3DObject takes the camera as a plain Object, so a wrong type is found at run time and
    // not by the compiler.
    const Ref<engine::Object> as_object(camera);

    EXPECT_EQ(Util::Click3DObject(centre, as_object, 20), target);
    EXPECT_FALSE(Util::Click3DObject(centre, as_object, 9)) << "beyond the distance";
    EXPECT_FALSE(Util::Click3DObject({0, 0, 0}, as_object, 20)) << "nothing under the corner";
    // Only the layer changes here, which shows that the layer had kept the nearer box out before.
    blocker->SetLayer(layer_3d);
    EXPECT_EQ(Util::Click3DObject(centre, as_object, 20), blocker);

    // Something that is not a live camera is refused rather than followed.
    EXPECT_THROW(Util::Click3DObject(centre, Ref<engine::Object>(target), 20), std::invalid_argument);
    // The Ref outlives the camera, so this covers a stale handle, where the call above covers a
    // live object of the wrong type. It comes last because no pick can work afterwards.
    engine::DestroyImmediate(as_object);
    EXPECT_THROW(Util::Click3DObject(centre, as_object, 20), std::invalid_argument);
}

TEST_F(Click3DTest, ScriptsPickThroughCamerasAndColliders) {
    engine::RegisterEngineTypes();
    binding::ScriptState state;
    RegisterScriptClasses(state.Registry());
    // The seven results come back in the order of the return statement. Misses are returned as a
    // comparison with nil, so a truthy value there means that nothing was hit, and the refused nil
    // camera goes through pcall so that its error becomes a result instead of ending the script.
    const auto results = state.DoString(R"(
        local cam = Engine.SceneObject.New("Camera"):AddComponent("Camera")
        local box = Engine.SceneObject.New("Box")
        box.layer = Engine.LayerMask.NameToLayer("3D")
        box.transform.position = {x = 0, y = 0, z = 10}
        box:AddComponent("BoxCollider").size = {x = 2, y = 2, z = 2}
        local centre = {x = Engine.Screen.width / 2, y = Engine.Screen.height / 2, z = 0}
        local picked = Hollin.Util.Click3DObject(centre, cam, 20)
        local ray = cam:ScreenPointToRay(centre)
        local hit = Engine.Physics.Raycast(ray.origin, ray.direction, 100, Engine.LayerMask.GetMask({"3D"}))
        local ok, err = pcall(Hollin.Util.Click3DObject, centre, nil, 20)
        return picked.name, Hollin.Util.Click3DObject(centre, cam, 5) == nil, hit.collider.gameObject.name,
            hit.distance, Engine.Physics.Raycast(ray.origin, ray.direction, 100, 1) == nil, ok, tostring(err)
    )");
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0].String(), "Box");
    EXPECT_TRUE(results[1].Truthy());
    EXPECT_EQ(results[2].String(), "Box");
    // The box is 2 deep and centred at z = 10, so its front face is at z = 9; the ray starts 0.3
    // in front of the camera, which leaves 8.7. That is also why the pick with distance 5 finds
    // nothing.
    EXPECT_NEAR(results[3].Number(), 9 - 0.3, 1e-3) << "measured from the near plane";
    EXPECT_TRUE(results[4].Truthy()) << "the mask of layer 0 leaves the box out";
    EXPECT_FALSE(results[5].Truthy());
    EXPECT_NE(results[6].String().find("not a live camera"), std::string::npos) << results[6].String();
}

}  // namespace
}  // namespace hollin::script::testing
