#include "core/main.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/boot_services.h"
#include "core/controller_command.h"
#include "core/first_scene.h"
#include "core/manager_catalog.h"
#include "core/noti_const.h"
#include "core_fixture.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "test_managers.h"

namespace hollin::core {
namespace {

using engine::Json;
using testing::g_awakes;
using Names = std::vector<std::string>;

// A quarter of a second is exact in binary floating point, so sums of frames carry no rounding
// error: four frames make exactly 1.0.
constexpr float kFrame = 0.25f;

/// A scene like "AppEnter" whose Main has these fields.
Json BootScene(const Json& fields) {
    // The given fields are passed to the Main component unchanged. A field that is left out falls
    // back to its default, which is why cases without m_PatchPath expect an empty path.
    return {
        {"name", "AppEnter"},
        {"objects", Json::array({{{"name", "GameManager"}},
                                 {{"name", "Main"},
                                  {"components", Json::array({{{"type", "Main"}, {"fields", fields}}})}}})}};
}

class MainTest : public testing::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Start-up fails when a catalog entry is missing, so the catalog is filled before a test
        // loads the scene. The call also clears the recorded awakes and shut-downs.
        testing::RegisterTestManagers();
    }
    static Names Registered() { return AppFacade::Instance().ManagerNames(); }
};

TEST_F(MainTest, BootTurnsTheSceneOptionsIntoSettings) {
    struct Case {
        const char* what;
        engine::RuntimePlatform platform;
        Json fields;
        bool update, editor_update, lua_debug, editor_no_bundle;
        std::string patch_path;
    };
    using P = engine::RuntimePlatform;
    // The four booleans are positional: update, editor_update, lua_debug, editor_no_bundle. For
    // example, m_UpdateMode 1 gives false and false for the first two, 2 gives true and true, and
    // leaving it out gives true and false. m_BundleMode 0 sets the last one on WindowsEditor, but
    // not on LinuxPlayer or IPhonePlayer.
    const Case cases[] = {
        {"debug patch path is never taken, release switch off",
         P::Android,
         {{"m_BootAsRelease", false}, {"m_PatchPath", "patch/main"}, {"m_PatchDebugPath", "patch/debug"}},
         true,
         false,
         true,
         false,
         "patch/main"},
        {"debug patch path is never taken, release switch on",
         P::Android,
         {{"m_BootAsRelease", true}, {"m_PatchPath", "patch/main"}, {"m_PatchDebugPath", "patch/debug"}},
         true,
         false,
         true,
         false,
         "patch/main"},
        {"NOT_UPDATE", P::Android, {{"m_UpdateMode", 1}}, false, false, true, false, ""},
        {"MOBILE_AND_EDITOR_UPDATE", P::Android, {{"m_UpdateMode", 2}}, true, true, true, false, ""},
        {"scripts from bundles",
         P::WindowsEditor,
         {{"m_LuaBundleMode", 1}, {"m_BundleMode", 1}},
         true,
         false,
         false,
         false,
         ""},
        {"editor without asset bundles",
         P::WindowsEditor,
         {{"m_BundleMode", 0}},
         true,
         false,
         true,
         true,
         ""},
        {"outside the editor bundles are always used",
         P::LinuxPlayer,
         {{"m_BundleMode", 0}},
         true,
         false,
         true,
         false,
         ""},
        {"outside the editor bundles are always used (iOS)",
         P::IPhonePlayer,
         {{"m_BundleMode", 0}},
         true,
         false,
         true,
         false,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a first boot of its own, so the state left by the previous case is wiped
        // and the types and managers are registered again. RegisterFirstScene is left out because
        // the case registers its own "AppEnter" below.
        Reset();
        RegisterCoreTypes();
        testing::RegisterTestManagers();
        engine::Application::SetPlatform(c.platform);
        engine::SystemInfo::SetDeviceUniqueIdentifier("device-42");
        // Start from the opposite of every value boot sets, so a step that is skipped shows.
        AppConst::DebugMode = true;
        AppConst::UpdateMode = !c.update;
        AppConst::EditorUpdate = !c.editor_update;
        AppConst::luaDebugMode = !c.lua_debug;
        AppConst::EidtorNotUseBundle = !c.editor_no_bundle;
        AppConst::PatchPath = "stale";
        AppConst::PatchIgnorePaths = {"stale/"};
        AppConst::UserId = "kept";
        engine::Application::SetSleepTimeout(-2);

        Json fields = c.fields;
        // Added to every case here rather than in the table, so the list setting is checked on
        // each platform and always has to replace the "stale/" entry.
        fields["m_PatchIgnorePaths"] = Json::array({"a/", "b/c/"});
        engine::SceneManager::RegisterScene("AppEnter", BootScene(fields));
        engine::SceneManager::LoadSceneNow("AppEnter");

        EXPECT_FALSE(AppConst::DebugMode);
        EXPECT_EQ(AppConst::UpdateMode, c.update);
        EXPECT_EQ(AppConst::EditorUpdate, c.editor_update);
        EXPECT_EQ(AppConst::luaDebugMode, c.lua_debug);
        EXPECT_EQ(AppConst::EidtorNotUseBundle, c.editor_no_bundle);
        EXPECT_EQ(AppConst::PatchPath, c.patch_path);
        EXPECT_EQ(AppConst::PatchIgnorePaths, (Names{"a/", "b/c/"}));
        EXPECT_EQ(AppConst::Access_info, "device-42");
        EXPECT_EQ(AppConst::UserId, "kept") << "settings boot does not set are left alone";
        EXPECT_EQ(engine::Application::sleepTimeout(), -1);
        EXPECT_FALSE(engine::Log::Enabled()) << "boot switches the engine log off";
        ASSERT_TRUE(Main::instace);
        EXPECT_EQ(Registered().size(), 7u) << "the first boot starts the framework at once";
    }
}

TEST_F(MainTest, FirstEnableStartsUpThenTheOutsideServicesAndCanKeepTheLogOn) {
    // Collects the service calls in the order they happen, so one comparison checks both their
    // arguments and their sequence.
    std::vector<std::string> calls;
    auto& services = BootServices::Get();
    services.analytics_app_id = "0123456789ABCDEF0123456789ABCDEF";
    services.crash_reporter_app_id = "0123456789";
    services.keep_log_on = true;
    // Records the manager count at the moment of the call. The expected "managers=7" shows that
    // the framework was already started when the analytics session began.
    services.start_analytics_session = [&](const std::string& id, const std::string& channel) {
        calls.push_back("analytics " + id + " " + channel +
                        " managers=" + std::to_string(Registered().size()));
    };
    services.init_crash_reporter = [&](const std::string& id) { calls.push_back("crash " + id); };
    services.enable_crash_handler = [&] { calls.push_back("handler"); };
    AppConst::Channel = "store";

    // Loads the built-in scene that the base fixture registered, since this test supplies none of
    // its own.
    engine::SceneManager::LoadSceneNow("AppEnter");
    EXPECT_EQ(calls, (Names{"analytics 0123456789ABCDEF0123456789ABCDEF store managers=7", "crash 0123456789",
                            "handler"}));
    EXPECT_TRUE(engine::Log::Enabled());

    // Enabling again is not a first enable.
    auto main = Main::instace;
    main->SetEnabled(false);
    main->SetEnabled(true);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(MainTest, TheBuiltInFirstSceneYieldsToOneAlreadyRegistered) {
    const Json own = BootScene({{"m_LogoShowTime", 5.0}});
    // The fixture has already registered the built-in scene. Dropping it first leaves the name
    // free for this test's own version.
    engine::SceneManager::Reset();
    engine::SceneManager::RegisterScene("AppEnter", own);
    EXPECT_FALSE(RegisterFirstScene());
    engine::SceneManager::LoadSceneNow("AppEnter");
    EXPECT_FLOAT_EQ(Main::instace->m_LogoShowTime, 5.0f);

    // The opposite case: after a full reset the name is free, so RegisterFirstScene reports true
    // and the logo time is the built-in 1.0 instead of 5.0.
    Reset();
    RegisterCoreTypes();
    testing::RegisterTestManagers();
    EXPECT_TRUE(RegisterFirstScene());
    engine::SceneManager::LoadSceneNow("AppEnter");
    ASSERT_TRUE(Main::instace);
    EXPECT_FLOAT_EQ(Main::instace->m_LogoShowTime, 1.0f);
    EXPECT_TRUE(engine::SceneObject::Find("GameManager"));
}

TEST_F(MainTest, GetLeftTimeCountsDownFromTheLogoTimeOfItsOwnBoot) {
    for (int i = 0; i < 4; ++i) engine::FrameLoop::RunFrame(kFrame);  // boot at t = 1.0, not at 0
    engine::SceneManager::RegisterScene("AppEnter", BootScene({{"m_LogoShowTime", 2.0}}));
    engine::SceneManager::LoadSceneNow("AppEnter");
    auto main = Main::instace;
    ASSERT_TRUE(main);
    EXPECT_FLOAT_EQ(main->start_time, 1.0f);
    EXPECT_FLOAT_EQ(main->GetLeftTime(), 2.0f);
    engine::FrameLoop::RunFrame(kFrame);
    // One frame after boot, 2.0 - 0.25 leaves 1.75. Counting from time zero instead would give
    // 0.75.
    EXPECT_FLOAT_EQ(main->GetLeftTime(), 1.75f);
    for (int i = 0; i < 8; ++i) engine::FrameLoop::RunFrame(kFrame);
    // Nine frames of 0.25 have passed since boot, so 2.0 - 2.25 gives -0.25: the result is not
    // clamped at zero.
    EXPECT_FLOAT_EQ(main->GetLeftTime(), -0.25f);
}

// Adds no behaviour of its own; it exists so that the catalog has a command to register for
// DISPATCH_MESSAGE at each start-up.
struct QuietSocketCommand : ControllerCommand {};

class RebootTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        // Overrides the plain entries from MainTest::SetUp. The game manager now carries the root
        // object across the scene load, and the slow resource manager keeps the registry from
        // emptying at once.
        testing::RegisterTestManagers(/*persistent_root=*/true);
        ManagerCatalog::RegisterCommand(NotiConst::DISPATCH_MESSAGE, CommandOf<QuietSocketCommand>());
        scene_loads = 0;
        // The callback captures this fixture, so TearDown must remove it before the fixture goes
        // away.
        listener =
            engine::SceneManager::AddSceneLoadedListener([this](const std::string&) { ++scene_loads; });
    }
    void TearDown() override {
        engine::SceneManager::RemoveSceneLoadedListener(listener);
        MainTest::TearDown();
    }
    int scene_loads = 0;
    int listener = 0;
};

TEST_F(RebootTest, AScriptRebootIsServedOnceOnTheNextFrameAndRestartsWhenTheRegistryEmpties) {
    // RegisterTestManagers resets shutdown_requests but not this static, so the test sets the
    // value it relies on.
    testing::SlowResourceManager::frames_to_finish = 3;
    engine::SceneManager::LoadSceneNow("AppEnter");
    // The first load has already raised the counter. From zero, a later value of 1 means exactly
    // one reload.
    scene_loads = 0;
    auto& facade = AppFacade::Instance();
    ASSERT_EQ(Registered().size(), 7u);
    auto root = facade.AppGameManager();
    auto first_main = Main::instace;
    auto first_lua = facade.GetManager(ManagerName::Lua);
    engine::FrameLoop::RunFrame(kFrame);
    // Cleared so that the list later holds the awakes of the second start-up and nothing from the
    // first.
    g_awakes.clear();

    // Two requests before the next frame must merge into one reboot, which the checks for a single
    // scene load and a single shut-down request confirm.
    Main::RebootFromLua();
    Main::RebootFromLua();
    EXPECT_EQ(Registered().size(), 7u) << "nothing happens inside the calling script";
    EXPECT_FALSE(Main::rebooted);

    engine::FrameLoop::RunFrame(kFrame);  // the reboot frame
    EXPECT_TRUE(Main::rebooted);
    EXPECT_EQ(scene_loads, 1);
    EXPECT_EQ(testing::SlowResourceManager::shutdown_requests, 1);
    EXPECT_FALSE(first_main) << "the reloaded scene replaced the boot component";
    ASSERT_TRUE(Main::instace);
    EXPECT_FALSE(first_lua);
    // The other six managers unregistered during their ShutDown. SlowResourceManager merely starts
    // a task there and calls the base ShutDown after its waits, so its name is the one left.
    EXPECT_EQ(Registered(), (Names{"ResourceManager"})) << "the resource manager is still finishing";

    // Waiting: two more frames with the resource manager registered, no start-up.
    for (int frame = 1; frame < 3; ++frame) {
        // With frames_to_finish at 3, the first two frames after the reboot must still find the
        // registry occupied, and start-up must not begin early.
        engine::FrameLoop::RunFrame(kFrame);
        EXPECT_EQ(Registered(), (Names{"ResourceManager"})) << "frame " << frame << " after the reboot";
        EXPECT_TRUE(g_awakes.empty());
    }
    // The frame on which the resource manager finishes is the frame of the new start-up.
    engine::FrameLoop::RunFrame(kFrame);
    EXPECT_EQ(Registered().size(), 7u);
    ASSERT_EQ(g_awakes.size(), 7u);
    EXPECT_EQ(g_awakes.front().manager, "LuaManager");
    EXPECT_TRUE(facade.HasCommand(NotiConst::DISPATCH_MESSAGE));
    auto new_lua = facade.GetManager(ManagerName::Lua);
    ASSERT_TRUE(new_lua);
    // The root is the same object because PersistingGameManager marked it with DontDestroyOnLoad
    // during the first start-up.
    EXPECT_EQ(new_lua->gameObject(), root.get()) << "the managers are created anew on the same root object";

    // Later frames do not reboot again.
    for (int i = 0; i < 3; ++i) engine::FrameLoop::RunFrame(kFrame);
    // The request has to be used up when it is served; if it stayed set, these extra frames would
    // raise both counters.
    EXPECT_EQ(scene_loads, 1);
    EXPECT_EQ(testing::SlowResourceManager::shutdown_requests, 1);
    EXPECT_TRUE(facade.GetManager(ManagerName::Lua));
}

TEST_F(MainTest, ARebootWithManagersThatLeaveAtOnceStartsOnANewRootInTheSameFrame) {
    engine::SceneManager::LoadSceneNow("AppEnter");
    auto old_root = AppFacade::Instance().AppGameManager();
    g_awakes.clear();

    Main::RebootGame();
    // Plain test managers unregister inside ShutDown, so the registry is already empty when
    // RebootGame returns and the next frame has nothing to wait for.
    EXPECT_TRUE(AppFacade::Instance().AllManagerRemoved());
    engine::FrameLoop::RunFrame(kFrame);

    // The game manager used here does not call DontDestroyOnLoad, so the reload destroys the root
    // and the managers must attach to the one from the newly loaded scene.
    EXPECT_FALSE(old_root) << "nothing kept the old root across the scene load";
    EXPECT_EQ(Registered().size(), 7u);
    EXPECT_EQ(g_awakes.size(), 7u);
    auto root = AppFacade::Instance().AppGameManager();
    ASSERT_TRUE(root);
    EXPECT_EQ(AppFacade::Instance().GetManager(ManagerName::Push)->gameObject(), root.get());
}

}  // namespace
}  // namespace hollin::core
