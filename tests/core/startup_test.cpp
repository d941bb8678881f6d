/*
 * Drives AppFacade through start-up and shut-down with recording managers in the catalog and
 * checks what those managers saw. The fixture creates the root object and fills the catalog before
 * each test, because start-up takes its managers from the catalog and attaches them to that
 * object. As managers wake and shut down they append to g_awakes and g_shutdowns, which
 * RegisterTestManagers empties, and the tests compare the lists with the expected order.
 */
#include "core/startup_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/app_facade.h"
#include "core/controller_command.h"
#include "core/manager_catalog.h"
#include "core/noti_const.h"
#include "core_fixture.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "test_managers.h"

namespace hollin::core {
namespace {

using testing::g_awakes;
using testing::g_shutdowns;
using Names = std::vector<std::string>;

// A global, because the tests never hold the command object that runs. The fixture does not clear
// it, so a test sets it to 0 just before it sends.
int g_socket_dispatches = 0;
struct TestSocketCommand : ControllerCommand {
    void Execute(IMessage&) override { ++g_socket_dispatches; }
};

class StartUpTest : public testing::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        root = engine::SceneObject::Create(Facade::kRootObjectName);
        testing::RegisterTestManagers();
    }
    AppFacade& facade() { return AppFacade::Instance(); }
    engine::Ref<engine::SceneObject> root;
};

TEST_F(StartUpTest, AttachesTheSevenManagersInOrderEachSeeingTheOnesBefore) {
    facade().StartUp();
    const Names order = {"LuaManager",      "PanelManager", "SoundManager", "NetworkManager",
                         "ResourceManager", "GameManager",  "PushManager"};
    ASSERT_EQ(g_awakes.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(g_awakes[i].manager, order[i]);
        // The i-th manager must see the first i names: SoundManager, at i = 2, sees LuaManager and
        // PanelManager. Its own name is absent from the list, so a manager becomes registered only
        // after its Awake has run.
        EXPECT_EQ(g_awakes[i].registered, Names(order.begin(), order.begin() + static_cast<long>(i)))
            << order[i] << " must see exactly the managers attached before it";
        EXPECT_EQ(facade().GetManager(order[i])->gameObject(), root.get());
    }
}

TEST_F(StartUpTest, ShutdownBeginsRemovingAllNineNamesInStartUpOrder) {
    facade().StartUp();
    // Stand-ins for the two managers this host never creates, to show they come last.
    auto ad = root->AddComponent<testing::TestManager<7>>();
    // ShutDown records type_name, so it is set here to the name the manager is registered under.
    // The template numbers 7 and 8 keep these component types apart from 0 to 6, which the catalog
    // uses.
    ad->type_name = ManagerName::Advertisement;
    facade().AddManager(ManagerName::Advertisement, ad);
    auto fb = root->AddComponent<testing::TestManager<8>>();
    fb->type_name = ManagerName::FacebookSdk;
    facade().AddManager(ManagerName::FacebookSdk, fb);

    facade().Shutdown();
    EXPECT_EQ(g_shutdowns,
              (Names{"LuaManager", "PanelManager", "SoundManager", "NetworkManager", "ResourceManager",
                     "GameManager", "PushManager", "AdvertisementManager", "FacebookSdkManager"}));
    // These managers finish inside ShutDown, so no frame has to run before the registry is empty.
    EXPECT_TRUE(facade().AllManagerRemoved());
}

TEST_F(StartUpTest, AMissingCatalogEntryFailsBeforeAnythingIsAttached) {
    // Two entries go, so that the error has to list both names in start-up order and not stop at
    // the first one missing.
    ManagerCatalog::RemoveManagerEntry(ManagerName::Sound);
    ManagerCatalog::RemoveManagerEntry(ManagerName::Push);
    try {
        facade().StartUp();
        FAIL() << "start-up must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"SoundManager\", \"PushManager\""), std::string::npos)
            << e.what();
    }
    // LuaManager and PanelManager come before the first missing entry, yet they did not wake
    // either. The whole catalog is therefore checked before the first manager is attached.
    EXPECT_TRUE(g_awakes.empty());
    EXPECT_TRUE(facade().AllManagerRemoved());
}

TEST_F(StartUpTest, RegistersTheSocketCommandFromTheCatalogAndSaysSoWhenThereIsNone) {
    {
        engine::LogCapture log;
        facade().StartUp();
        // A catalog without a socket command is no error: start-up completes and only logs the
        // name.
        EXPECT_FALSE(facade().HasCommand(NotiConst::DISPATCH_MESSAGE));
        EXPECT_TRUE(log.Contains("DispatchMessage")) << "a development line names the missing command";
    }
    facade().Shutdown();

    ManagerCatalog::RegisterCommand(NotiConst::DISPATCH_MESSAGE, CommandOf<TestSocketCommand>());
    facade().StartUp();
    facade().Shutdown();
    facade().StartUp();  // a second start-up replaces the registration without an error
    g_socket_dispatches = 0;
    facade().SendMessageCommand(NotiConst::DISPATCH_MESSAGE);
    // A count of 1 after two further start-ups shows that the registrations did not pile up; two
    // commands side by side would give 2.
    EXPECT_EQ(g_socket_dispatches, 1);
}

TEST_F(StartUpTest, AFailedEnvironmentCheckStartsNothing) {
    // The command is put in the catalog on purpose. Without it HasCommand would be false even if
    // start-up had gone past the failed check.
    ManagerCatalog::RegisterCommand(NotiConst::DISPATCH_MESSAGE, CommandOf<TestSocketCommand>());
    ManagerCatalog::SetEnvironmentCheck([] { return false; });
    facade().StartUp();
    EXPECT_TRUE(facade().AllManagerRemoved());
    EXPECT_FALSE(facade().HasCommand(NotiConst::DISPATCH_MESSAGE));
}

}  // namespace
}  // namespace hollin::core
