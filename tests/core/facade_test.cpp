#include "core/facade.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/app_facade.h"
#include "core/manager.h"
#include "core/view.h"
#include "core_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace hollin::core {
namespace {

// Copies type_name during Awake, which proves that the name is assigned before the creation hook
// runs. The initial text tells "Awake never ran" apart from "Awake ran with an empty name".
class AlphaManager : public Manager {
  public:
    std::string name_seen_in_awake = "(no awake)";

  protected:
    void Awake() override { name_seen_in_awake = type_name; }
};
class BetaManager : public Manager {};

class FacadeTest : public testing::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        root = engine::SceneObject::Create(Facade::kRootObjectName);
    }
    Facade& facade() { return AppFacade::Instance(); }
    engine::Ref<engine::SceneObject> root;
};

TEST_F(FacadeTest, AddManagerAttachesOnceAndGetManagerFindsIt) {
    EXPECT_TRUE(facade().AllManagerRemoved());
    EXPECT_FALSE(facade().AddManager<AlphaManager>("X")) << "a new manager is not returned";

    auto alpha = facade().GetManager<AlphaManager>("X");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->gameObject(), root.get());
    EXPECT_EQ(alpha->type_name, "X");
    EXPECT_EQ(alpha->name_seen_in_awake, "X") << "the creation hook runs inside AddManager";
    EXPECT_FALSE(facade().AllManagerRemoved());

    EXPECT_EQ(facade().AddManager<AlphaManager>("X"), alpha) << "a second call returns the first manager";
    EXPECT_EQ(root->GetComponents<AlphaManager>().size(), 1u);
    // An unknown name gives an empty result from both the typed and the untyped lookup. An
    // exception is kept for a name that exists with a different type.
    EXPECT_FALSE(facade().GetManager<AlphaManager>("Unknown"));
    EXPECT_FALSE(facade().GetManager("Unknown"));
}

TEST_F(FacadeTest, AnotherTypeUnderTheNameIsAnInvalidCast) {
    facade().AddManager<AlphaManager>("X");
    // EXPECT_THROW also accepts classes derived from the one named, so this passes for an
    // InvalidCastError as long as it can be caught as std::bad_cast.
    EXPECT_THROW(facade().GetManager<BetaManager>("X"), std::bad_cast);
    try {
        facade().AddManager<BetaManager>("X");
        FAIL() << "AddManager with another type must raise";
    } catch (const InvalidCastError& e) {
        EXPECT_NE(std::string(e.what()).find("\"X\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("BetaManager"), std::string::npos) << e.what();
    }
    // The type conflict has to be found before the component is created. Otherwise a BetaManager
    // would stay on the root object with no name through which it could be shut down.
    EXPECT_EQ(root->GetComponents<BetaManager>().size(), 0u) << "nothing is attached on a failed cast";
}

TEST_F(FacadeTest, ShutDownUnregistersAtOnceAndDestroysAtTheEndOfTheFrame) {
    facade().AddManager<AlphaManager>("X");
    facade().AddManager<BetaManager>("Y");
    // This reference is kept to watch the component's lifetime: it turns false once the component
    // is destroyed, whatever the registry says.
    auto alpha = facade().GetManager<AlphaManager>("X");

    facade().BeginRemoveManager("NeverAdded");  // names this host never registers are skipped
    facade().BeginRemoveManager("X");
    EXPECT_FALSE(facade().GetManager("X")) << "the name leaves the registry at once";
    EXPECT_TRUE(alpha) << "the component goes at the end of the frame";
    EXPECT_FALSE(facade().AllManagerRemoved());

    facade().BeginRemoveManager("Y");
    EXPECT_TRUE(facade().AllManagerRemoved()) << "true right after the last manager ran the base ShutDown";
    // Running a frame carries out the pending destruction, so the reference that was still valid
    // above now reads as empty.
    engine::FrameLoop::RunFrame(0.016f);
    EXPECT_FALSE(alpha);

    EXPECT_FALSE(facade().AddManager<AlphaManager>("X")) << "a removed name can be added anew";
    EXPECT_NE(facade().GetManager<AlphaManager>("X"), alpha);
}

TEST_F(FacadeTest, ADestroyedManagerStillRegisteredBlocksItsName) {
    facade().AddManager<AlphaManager>("X");
    auto alpha = facade().GetManager<AlphaManager>("X");
    engine::DestroyImmediate(alpha);  // destroyed without its shut-down: the name stays

    // The dead manager's entry still counts as registered. GetManager hides it by returning empty,
    // but AddManager refuses the name instead of silently attaching a second component.
    EXPECT_FALSE(facade().AllManagerRemoved());
    EXPECT_FALSE(facade().GetManager<AlphaManager>("X")) << "a destroyed manager reads as absent";
    EXPECT_THROW(facade().AddManager<AlphaManager>("X"), DuplicateManagerError);

    facade().BeginRemoveManager("X");  // its shut-down still clears the name
    EXPECT_TRUE(facade().AllManagerRemoved());
}

TEST_F(FacadeTest, AddingAnExistingManagerTakesOnlyAFreeName) {
    // The component is attached by hand here, so this AddManager overload merely records it under
    // a name. That is why its type_name can differ from the registry key.
    auto extra = root->AddComponent<BetaManager>();
    extra->type_name = "Own";
    facade().AddManager("Z", extra);
    EXPECT_EQ(facade().GetManager("Z"), extra);
    EXPECT_EQ(extra->type_name, "Own") << "type_name is left as it is";

    facade().AddManager<AlphaManager>("X");
    facade().AddManager("X", extra);
    // The typed lookup doubles as the check: had the BetaManager replaced the entry, this call
    // would throw instead of returning a manager.
    EXPECT_TRUE(facade().GetManager<AlphaManager>("X")) << "a taken name is not replaced";
}

TEST_F(FacadeTest, TheRootObjectIsFoundAgainOnceDestroyed) {
    EXPECT_EQ(facade().AppGameManager(), root);
    engine::DestroyImmediate(root);
    EXPECT_FALSE(facade().AppGameManager());
    EXPECT_THROW(facade().AddManager<AlphaManager>("X"), MissingRootObjectError);

    // Creating another object under the root name is enough. The facade is not told about it and
    // has to look it up again once its earlier root is gone.
    auto second = engine::SceneObject::Create(Facade::kRootObjectName);
    EXPECT_EQ(facade().AppGameManager(), second);
    facade().AddManager<AlphaManager>("X");
    EXPECT_EQ(facade().GetManager("X")->gameObject(), second.get());
}

// Shared by the listening views and not owned by the fixture, so a test must clear it before
// sending.
std::vector<std::string> g_received;

// Opens the base class's registration calls to the test and records each message as text, so that
// one comparison covers name, body and type.
class ListeningView : public View {
  public:
    void Listen(const std::vector<std::string>& names) { RegisterMessage(*this, names); }
    void Unlisten(const std::vector<std::string>& names) { RemoveMessage(*this, names); }
    void OnMessage(IMessage& message) override { g_received.push_back(message.ToString()); }
};

TEST_F(FacadeTest, SendMessageCommandReachesViewsRegisteredThroughBase) {
    g_received.clear();
    auto view = root->AddComponent<ListeningView>();
    view->Listen({"FacadeTest.Hello"});
    facade().SendMessageCommand("FacadeTest.Hello", std::string("body"));
    view->Unlisten({"FacadeTest.Hello"});
    // Sent after Unlisten, so it must leave no trace. If the view were still registered, a second
    // entry with "Body:null" would appear in g_received.
    facade().SendMessageCommand("FacadeTest.Hello");
    EXPECT_EQ(g_received,
              (std::vector<std::string>{"Notification Name: FacadeTest.Hello\nBody:body\nType:null"}));
}

TEST_F(FacadeTest, BaseCachesTheMainManagersAndRefetchesDestroyedOnes) {
    auto view = root->AddComponent<ListeningView>();
    // Asking before registration matters: an empty result must not be cached, or the lookup after
    // AddManager would still come back empty.
    EXPECT_FALSE(view->LuaMgr()) << "empty while not registered";

    facade().AddManager<AlphaManager>(ManagerName::Lua);
    facade().AddManager<BetaManager>(ManagerName::Resource);
    auto lua = view->LuaMgr<AlphaManager>();
    ASSERT_TRUE(lua);
    EXPECT_EQ(view->ResMgr(), facade().GetManager(ManagerName::Resource));
    // The resource manager was already fetched untyped and is a BetaManager, so the typed request
    // has to check the type even for a manager it has seen before.
    EXPECT_THROW(view->ResMgr<AlphaManager>(), InvalidCastError);

    facade().BeginRemoveManager(ManagerName::Lua);
    // The frame must run before the name is added again, because the view replaces its cached
    // manager when that one has been destroyed.
    engine::FrameLoop::RunFrame(0.016f);
    facade().AddManager<AlphaManager>(ManagerName::Lua);
    auto fresh = view->LuaMgr<AlphaManager>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, lua) << "a destroyed cached manager is replaced by the registered one";
}

}  // namespace
}  // namespace hollin::core
