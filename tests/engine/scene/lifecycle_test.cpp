/*
 * Checks which lifecycle hooks a component receives, in what order and in which frame, as its
 * object is created, switched on and off, and destroyed. Recorder components append a line per
 * hook to one shared list, and a test takes that list after each step and compares it with the
 * exact sequence expected. Because taking empties the list, a step that should cause nothing is
 * checked by finding it empty. The later tests use small local components that destroy or add
 * things from inside their own hooks, and the last one covers lookup by name, path and tag.
 */
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine {
namespace {

// One list for all recorders, so the order between different hooks and objects is kept.
std::vector<std::string> g_events;

// Writes its id and the hook's name for each hook it receives, for example "r.Awake".
class Recorder : public Component {
  public:
    std::string id = "r";

  protected:
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    void Update() override { g_events.push_back(id + ".Update"); }
    void LateUpdate() override { g_events.push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { g_events.push_back(id + ".FixedUpdate"); }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        g_events.push_back(id + (paused ? ".Pause" : ".Resume"));
    }
};

class LifecycleTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Hooks may also have run while the previous test was being torn down, after its last
        // Take.
        g_events.clear();
        // The frames in these tests last hundredths of a second, so their sum stays far below ten.
        Time::SetFixedDeltaTime(10.0f);  // no fixed steps unless a test asks for them
    }
    // Returns what was recorded since the last call and leaves the list empty, so each expectation
    // covers just the step before it.
    static std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, RunsHooksInOrderAcrossFrames) {
    auto obj = SceneObject::Create("A");
    obj->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Events{"r.Awake", "r.OnEnable"})) << "creation hooks run inside AddComponent";

    Time::SetFixedDeltaTime(0.02f);
    // The frame time equals the fixed step, so one step is due, and Start comes ahead of it.
    FrameLoop::RunFrame(0.02f);
    EXPECT_EQ(Take(), (Events{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    FrameLoop::RunFrame(0.01f);  // no fixed step is due
    EXPECT_EQ(Take(), (Events{"r.Update", "r.LateUpdate"}));

    World::SendApplicationPause(true);
    EXPECT_EQ(Take(), (Events{"r.Pause"}));

    Destroy(obj);
    EXPECT_TRUE(obj) << "Destroy waits for the end of the frame";
    // The object still gets its updates in this frame and is taken down after them. No fixed step
    // appears because 0.01 from the earlier frame and 0.005 now make 0.015, short of 0.02.
    FrameLoop::RunFrame(0.005f);
    EXPECT_EQ(Take(), (Events{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, InactiveObjectsDeferAwakeUntilActivated) {
    auto obj = SceneObject::Create("A");
    obj->SetActive(false);
    // Adding to an inactive object runs no hook, not even Awake; the activation below makes up for
    // it.
    auto rec = obj->AddComponent<Recorder>();
    FrameLoop::RunFrame(0.01f);
    EXPECT_TRUE(Take().empty());

    obj->SetActive(true);
    EXPECT_EQ(Take(), (Events{"r.Awake", "r.OnEnable"}));
    // Switched off before any frame has run, so Start is still owed. It comes once, in the first
    // frame after the object is active again.
    obj->SetActive(false);
    EXPECT_EQ(Take(), (Events{"r.OnDisable"}));
    obj->SetActive(true);
    EXPECT_EQ(Take(), (Events{"r.OnEnable"})) << "Awake runs once";
    FrameLoop::RunFrame(0.01f);
    EXPECT_EQ(Take(), (Events{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentActivityGovernsChildren) {
    auto parent = SceneObject::Create("P");
    auto child = SceneObject::Create("C");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    // Drops the creation hooks so that the next check sees the effect of the parent alone.
    Take();
    parent->SetActive(false);
    // The child's own switch stays on; what changes is the combined state, which also depends on
    // its parents.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Events{"r.OnDisable"}));
    FrameLoop::RunFrame(0.01f);
    EXPECT_TRUE(Take().empty()) << "a disabled hierarchy gets no updates";
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabled) {
    auto obj = SceneObject::Create("A");
    // Built apart from the object because AddComponent would run OnEnable before the test could
    // switch the component off.
    auto rec = MakeRef<Recorder>();
    rec->SetEnabled(false);
    obj->AttachComponent(rec);
    EXPECT_EQ(Take(), (Events{"r.Awake"}));
    rec->SetEnabled(true);
    EXPECT_EQ(Take(), (Events{"r.OnEnable"}));
}

TEST_F(LifecycleTest, TemplatesReceiveNothingUntilInstantiated) {
    auto tmpl = SceneObject::CreateTemplate("T");
    // AddComponent on a template runs no creation hooks, and the frame after it brings no Start or
    // Update either.
    tmpl->AddComponent<Recorder>();
    FrameLoop::RunFrame(0.01f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(tmpl->IsLive());
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndDetaches) {
    auto parent = SceneObject::Create("P");
    auto child = SceneObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto rec = child->AddComponent<Recorder>();
    // A second reference to the same component, used below to show that identity outlasts
    // destruction.
    const Ref<Recorder> same = rec;
    EXPECT_TRUE(rec != nullptr);
    Take();
    DestroyImmediate(parent);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    // References held by the test turn false although nobody assigned to them: a destroyed object
    // reads as null.
    EXPECT_FALSE(rec);
    // Comparing with nullptr asks what `if (rec)` asks; comparing two references asks identity.
    EXPECT_TRUE(rec == nullptr);
    EXPECT_TRUE(nullptr == rec);
    EXPECT_FALSE(rec != nullptr);
    // Both sides read as null by now, yet this compares which object they refer to, and that is
    // the same one.
    EXPECT_TRUE(rec == same);
    EXPECT_NE(rec.raw(), nullptr) << "the memory of a destroyed object stays valid";
    EXPECT_EQ(Take(), (Events{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(SceneObject::Find("C"));
    EXPECT_TRUE(World::SceneRoots().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto obj = SceneObject::Create("A");
    auto rec = obj->AddComponent<Recorder>();
    // Takes effect before the call returns, unlike Destroy, so no frame is needed before the
    // checks.
    DestroyImmediate(rec);
    EXPECT_TRUE(obj);
    EXPECT_FALSE(obj->GetComponent<Recorder>());
    EXPECT_EQ(obj->Components().size(), 1u) << "only the transform is left";
}

TEST_F(LifecycleTest, HookThatDestroysItsOwnObjectRunsOnce) {
    class SelfDestroyer : public Component {
      public:
        int destroys = 0;

      protected:
        void Update() override { DestroyImmediate(Ref<Object>(gameObject())); }
        void OnDestroy() override {
            ++destroys;
            // Asks again for the destruction that is already under way. The nested call must do
            // nothing, or OnDestroy would run again and recurse.
            DestroyImmediate(Ref<Object>(gameObject()));
        }
    };
    auto obj = SceneObject::Create("A");
    auto c = obj->AddComponent<SelfDestroyer>();
    FrameLoop::RunFrame(0.01f);
    EXPECT_FALSE(obj);
    // The reference reads as null after the destruction, so the counter is reached through raw();
    // c keeps the memory alive.
    EXPECT_EQ(c.raw()->destroys, 1);
}

TEST_F(LifecycleTest, AComponentMayTouchItselfAfterDestroyingItsOnlyHolder) {
    // Nothing outside the world holds the object or the component: destroying the object at once
    // lets go of every reference but the one the update pass holds while Update runs.
    class Vanisher : public Component {
      protected:
        void Update() override {
            DestroyImmediate(Ref<Object>(gameObject()));
            note_ = IsDestroyed() ? ".destroyed" : ".alive";  // reads and writes its own members
            g_events.push_back(id_ + note_);
        }

      private:
        std::string id_ = "v";
        std::string note_;
    };
    // The result is not stored, since a reference kept here would hold the component and defeat
    // the test.
    SceneObject::Create("A")->AddComponent<Vanisher>();
    FrameLoop::RunFrame(0.01f);
    EXPECT_EQ(Take(), (Events{"v.destroyed"}));
    EXPECT_FALSE(SceneObject::Find("A"));
    // A second frame shows that the component has also left the update list.
    FrameLoop::RunFrame(0.01f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    class Spawner : public Component {
      protected:
        void Update() override {
            // Without this guard each frame would add another Recorder, and the second frame would
            // show two sets of hooks.
            if (!spawned_) {
                spawned_ = true;
                gameObject()->AddComponent<Recorder>();
            }
        }

      private:
        bool spawned_ = false;
    };
    auto obj = SceneObject::Create("A");
    obj->AddComponent<Spawner>();
    FrameLoop::RunFrame(0.01f);
    // Awake and OnEnable run inside AddComponent, during the update pass. The late pass of the
    // same frame then skips the newcomer because it has not started yet.
    EXPECT_EQ(Take(), (Events{"r.Awake", "r.OnEnable"})) << "no late update before Start";
    FrameLoop::RunFrame(0.01f);
    EXPECT_EQ(Take(), (Events{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, FindsByNamePathAndTag) {
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->SetTag("GuiCanvas");
    // A bare name finds an object below the root as well; with a slash the name is read as a path
    // from parent to child.
    EXPECT_EQ(SceneObject::Find("Child"), child);
    EXPECT_EQ(SceneObject::Find("Root/Child"), child);
    EXPECT_FALSE(SceneObject::Find("Root/Missing"));
    EXPECT_EQ(SceneObject::FindWithTag("GuiCanvas"), child);
    child->SetActive(false);
    EXPECT_FALSE(SceneObject::Find("Child")) << "find sees active objects only";
    EXPECT_EQ(root->transform()->Find("Child"), child->transform())
        << "transform find sees inactive children";
}

}  // namespace
}  // namespace hollin::engine
