// The boot chain in one process: the first scene starts the managers, the update manager loads the
// manifest, extracts what is missing, waits out the logo time and starts the packed entry script.

#include "update_fixture.h"

namespace hollin::update::testing {
namespace {

class BootTest : public UpdateTest {
  protected:
    void PackSmallGame() {
        PackGame({{"Data/a/one.bytes", "first file"},
                  {"Data/b/two.bytes", std::string(3000, 'x')},
                  {"Prefabs/ui/Panel.prefab", R"({"name":"Panel"})"}});
    }

    /// Every listed file of the packaged set is in the data directory with the same bytes.
    void ExpectComplete() {
        for (const std::string& path : PackagedPaths())
            EXPECT_EQ(ReadFile(data_ + path), ReadFile(packaged_ / path)) << path;
        EXPECT_EQ(ReadFile(data_ + "files.txt"), ReadFile(packaged_ / "files.txt"));
    }

    /// Boots and runs frames until the entry script has run; the list must never be present while
    /// a file it names is missing. Returns the game time at which the script had run.
    double BootUntilStarted() {
        Boot();
        const std::vector<std::string> listed = PackagedPaths();
        double started_at = -1;
        EXPECT_TRUE(FramesUntil([&] { return Started() > 0; }, 20s,
                                [&] {
                                    if (!fs::exists(data_ + "files.txt")) return;
                                    for (const std::string& path : listed)
                                        ASSERT_TRUE(fs::exists(data_ + path)) << "listed before " << path;
                                }));
        started_at = engine::Time::time();
        return started_at;
    }
};

TEST_F(BootTest, FirstStartExtractsEverythingAndStartsTheScriptsAfterTheLogoTime) {
    PackSmallGame();
    ASSERT_FALSE(fs::exists(data_));
    engine::LogCapture log;
    const double started_at = BootUntilStarted();
    EXPECT_GE(started_at, 1.0);  // the boot component's logo time
    EXPECT_LT(started_at, 1.2);
    EXPECT_EQ(Started(), 1);
    ExpectComplete();
    // The partial extraction removed the directory with the marker just written.
    EXPECT_FALSE(fs::exists(data_ + "unity_version"));
    EXPECT_TRUE(log.Contains("add bundle StreamingAssets cost time "));
    EXPECT_EQ(core::AppConst::PlatformName, "PC");
    EXPECT_TRUE(core::AppFacade::Instance().AppGameManager()->IsPersistent());
    engine::Ref<engine::SceneObject> view = engine::SceneObject::Find("AppView");
    EXPECT_TRUE(view && view->GetComponent<AppView>()) << "the first scene carries the loading view";
}

TEST_F(BootTest, LaterStartsCopyNothingWhileTheListIsPresent) {
    PackSmallGame();
    BootUntilStarted();
    const std::string tampered = data_ + "data/a.unity3d";
    ASSERT_TRUE(fs::exists(tampered));

    // Second start, no marker yet; then a start after the engine version changed.
    for (const char* version : {"", "2.0-next"}) {
        SCOPED_TRACE(version);
        Restart();
        if (*version) engine::Application::SetEngineVersion(version);
        WriteFile(tampered, "kept");
        BootUntilStarted();
        EXPECT_EQ(ReadFile(tampered), "kept");
        EXPECT_EQ(ReadFile(data_ + "unity_version"), engine::Application::engineVersion());
    }

    // With a callback (as the entry script makes the check), a stale marker has the whole set
    // copied again.
    WriteFile(data_ + "unity_version", "1.0-old");
    CallbackLog log;
    Game()->CheckExtractResource(log.Callback());
    ASSERT_TRUE(FramesUntil([&] { return !log.Calls().empty() && log.Calls().back().done; }));
    EXPECT_EQ(log.Calls().back().message, "解压完毕，正在检查更新...");
    EXPECT_GT(log.Calls().size(), PackagedPaths().size());  // one report per file, then the end
    ExpectComplete();
    EXPECT_EQ(Started(), 1);  // the scripts were started once, by the boot
}

TEST_F(BootTest, ScriptsReachTheUpdateManagerThroughTheirModule) {
    PackSmallGame();
    BootUntilStarted();
    binding::ScriptState& lua = *Lua()->lua();
    lua.DoString(R"(
game = Hollin.LuaHelper.GetGameManager()
game:SetPatchIgnorePaths({"optional/", "dlc/"})
reports = {}
function report(done, message, progress) table.insert(reports, {done, message, progress}) end
game:CheckExtractResource(report)
)");
    EXPECT_EQ(core::AppConst::PatchIgnorePaths, (std::vector<std::string>{"optional/", "dlc/"}));
    // The boot's check removed the marker with the directory, so the entry script's check copies
    // the set again, reporting as it goes.
    auto last = [&] {
        const binding::TableRef reports = lua.GetTable("reports");
        return reports.Length() == 0 ? binding::TableRef()
                                     : *reports.Get(reports.Length()).Get<binding::TableRef>();
    };
    ASSERT_TRUE(FramesUntil([&] { return last() && last().Get(1).Truthy(); }));
    EXPECT_EQ(last().Get(2).String(), "解压完毕，正在检查更新...");
    lua.DoString("game:CheckExtractResource(report)");
    EXPECT_EQ(last().Get(2).String(), "正在检查更新...");
    EXPECT_EQ(last().Get(3).Number(), 1);
    // Without a callback a current set starts the scripts (again, here).
    Game()->CheckExtractResource({});
    ASSERT_TRUE(FramesUntil([&] { return Started() == 2; }));
}

TEST_F(BootTest, OnAndroidThePlatformNameIsSetAndTheSetStillExtracts) {
    PackSmallGame();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    BootUntilStarted();
    EXPECT_EQ(core::AppConst::PlatformName, "Android");
    ExpectComplete();
}

}  // namespace
}  // namespace hollin::update::testing
