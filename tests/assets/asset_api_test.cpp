// The asset loading API: template and texture names on a packed game, scene bundles and both scene
// switches, the instantiating helpers, the cache read-outs, and the editor mode.

#include "assets/effect_pools.h"
#include "assets_fixture.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_document.h"
#include "engine/ui/ui_system.h"
#include "script/runtime/lua_manager.h"
#include "tools/pack/pack.h"

#include <nlohmann/json.hpp>

namespace hollin::assets::testing {
namespace {

using engine::LogCapture;

// Exercises the resource manager on bundles packed from the demo, on small scene bundles written
// by the fixture, and on loose project files. Loads answer in a later frame, so a test starts a
// request and then runs frames until the callback or another visible sign arrives. The scene tests
// add a Lua manager and a stand-alone pool recorder that write to one Lua table, which makes the
// order of host and script notifications comparable. Bundles are written before the manager is
// initialized.
std::string TemplateName(const engine::Ref<engine::Object>& o) {
    // The cast yields an empty reference for a missing asset as well as for one of another type.
    // The placeholder name keeps such an entry in its position, so a test can see which request
    // failed.
    auto t = engine::RefCast<engine::SceneObject>(o);
    return t ? t->Name() : std::string("<none>");
}

// Order and length are kept, so comparing the names also checks the order in which assets are
// delivered.
std::vector<std::string> Names(const AssetArray& a) {
    std::vector<std::string> names;
    for (const auto& o : a) names.push_back(TemplateName(o));
    return names;
}

class AssetApiTest : public AssetsTest {
  protected:
    // Using the real packer means the bundle names in these tests are the ones the tool produces
    // from the demo's folders.
    void PackDemo() {
        // The demo's templates use an audio source and an image.
        engine::RegisterEngineTypes();
        engine::ui::RegisterUiTypes();
        tools::PackOptions options;
        options.source = fs::path(HOLLIN_SOURCE_DIR) / "examples/demo";
        options.out = packaged_;
        tools::Pack(options);
    }

    // Loads through `start` (which is given the callback) and waits for the answer.
    AssetArray Await(const std::function<void(AssetAction)>& start) {
        // The callback writes into these locals by reference, so frames are run here until it has
        // answered.
        AssetArray got;
        bool done = false;
        start([&](const AssetArray& a) {
            got = a;
            done = true;
        });
        // An ASSERT would not compile here, because it returns without a value. If the answer does
        // not come, the check is recorded as failed and the caller gets an empty array.
        EXPECT_TRUE(FramesUntil([&] { return done; }));
        return got;
    }
};

TEST_F(AssetApiTest, TemplatePathsNameTheirBundleAndAssets) {
    PackDemo();
    auto rm = AddResourceManager();
    Initialize(*rm);
    struct Case {
        std::string path, bundle;
        std::vector<std::string> names;
    };
    // The last part of a path names the template and the folder before it the bundle:
    // "loading/LoadingPanel" is LoadingPanel in prefabs/loading.unity3d. A path without a folder,
    // such as "Login", falls to the bundle _prefabs.
    const Case cases[] = {
        {"loading/LoadingPanel", "prefabs/loading.unity3d", {"LoadingPanel"}},
        {"common/text_for_rich", "prefabs/common.unity3d", {"text_for_rich"}},
        {"Login", "prefabs/_prefabs.unity3d", {"Login"}},
    };
    for (const Case& c : cases) {
        const AssetArray got = Await([&](AssetAction done) { rm->LoadPrefab(c.path, std::move(done)); });
        EXPECT_EQ(Names(got), c.names) << c.path;
        EXPECT_NE(rm->GetLoadedAssetBundle(c.bundle), nullptr) << c.path;
    }
    // A folder path keeps its folders in the bundle name.
    rm->LoadPrefab("ui/bag/BagPanel", AssetAction{});
    // The request is listed as pending straight after the call, so the bundle name can be checked
    // before a frame runs, with no callback given.
    EXPECT_TRUE(rm->IsPending("prefabs/ui/bag.unity3d"));

    ScriptCalls sc;
    AssetArray both;
    // One request may carry a host callback and a script function. Both tags go into the same
    // list, which shows that the host is answered first.
    rm->LoadPrefab(
        "common", {"Button", "text_for_rich"},
        [&](const AssetArray& a) {
            both = a;
            sc.Host("host");
        },
        sc.Recorder("script"));
    ASSERT_TRUE(FramesUntil([&] { return sc.Tags().size() == 2; }));
    EXPECT_EQ(sc.Tags(), (std::vector<std::string>{"host", "script"}));
    EXPECT_EQ(Names(both), (std::vector<std::string>{"Button", "text_for_rich"}));

    // An empty name list asks for every template in the bundle.
    const AssetArray all = Await([&](AssetAction done) { rm->LoadPrefab("common", {}, std::move(done)); });
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Button", "text_for_rich"}));
    // The ui/bag request from above is still to be settled, so the test runs frames until nothing
    // is pending.
    ASSERT_TRUE(FramesUntil([&] { return rm->PendingCount() == 0; }));
}

TEST_F(AssetApiTest, TexturePathsLoadFromTheTextureFolder) {
    PackDemo();
    auto rm = AddResourceManager();
    Initialize(*rm);
    ScriptCalls sc;
    // The two forms, a full path and a folder with a list of names, must lead to the same bundle
    // and the same template.
    rm->LoadTexture("icon/item_101", sc.Recorder("one"));
    rm->LoadTexture("icon", {"item_101"}, sc.Recorder("list"));
    EXPECT_TRUE(rm->IsPending("prefabs/textureprefab/icon.unity3d"));
    // Without a folder the bundle is the file ".unity3d" inside the texture folder.
    rm->LoadTexture("item_101", sc.Recorder("bare"));
    EXPECT_TRUE(rm->IsPending("prefabs/textureprefab/.unity3d"));
    // Waiting for the pending count covers the request without a folder too, which ends without
    // calling its function; a wait for three tags would not finish.
    ASSERT_TRUE(FramesUntil([&] { return rm->PendingCount() == 0; }));
    ASSERT_EQ(sc.Tags(), (std::vector<std::string>{"one", "list"}));
    for (int call = 1; call <= 2; ++call) {
        // The script function receives the assets as a Lua array in its first argument, so both
        // the argument and the element are numbered from 1.
        const binding::TableRef array = *sc.Call(call).Get(1).Get<binding::TableRef>();
        ASSERT_EQ(array.Length(), 1);
        EXPECT_EQ(TemplateName(*array.Get(1).Get<binding::ObjectRef>()), "item_101");
    }
    // The texture template brings its texture's bundle along as a dependency.
    EXPECT_EQ(CountOf(*rm, "textures/icon.unity3d"), 1);
}

// Effect pools that note when they are cleared.
class RecordingPanels : public core::Manager, public EffectPools {
  public:
    // The active scene is noted at the moment of the call, because the two ways of switching clear
    // the pools on different sides of the switch.
    void ClearAllEffect() override {
        ++clears;
        scene_at_clear = engine::SceneManager::ActiveSceneName();
        if (lua) lua->DoString("table.insert(events, 'pools')");
    }
    int clears = 0;
    std::string scene_at_clear;
    // Borrowed from the Lua manager and null until SetUp assigns it, hence the test before use.
    binding::ScriptState* lua = nullptr;
};

class SceneSwitchTest : public AssetApiTest {
  protected:
    void SetUp() override {
        AssetApiTest::SetUp();
        auto& facade = core::AppFacade::Instance();
        // Managers are added under their names and then fetched back, so the code under test finds
        // these same instances through the facade.
        facade.AddManager<script::LuaManager>(core::ManagerName::Lua);
        lua_ = facade.GetManager<script::LuaManager>(core::ManagerName::Lua);
        facade.AddManager<RecordingPanels>(core::ManagerName::Panel);
        panels_ = facade.GetManager<RecordingPanels>(core::ManagerName::Panel);
        state().Start();
        panels_->lua = &state();
        // The recorder functions and Game.AfterSceneLoad append to events, as the pools do. They
        // must be defined before a test looks them up by name.
        state().DoString(R"(
events = {}
Game = {}
function Game.AfterSceneLoad() table.insert(events, 'AfterSceneLoad') end
function progress(p) table.insert(events, 'progress ' .. p) end
function finish(p) table.insert(events, 'finish ' .. p) end
)");
        WritePackaged(
            {Scene("scenes/city/town.unity3d", "Scenes/city/town.scene", "town"),
             Scene("scenes/village.unity3d", "Scenes/village.scene", "village"),
             // Valid JSON, but no scene can be built from it.
             {"scenes/ruin.unity3d",
              {{"Scenes/ruin.scene",
                BytesOf(R"({"name":"ruin","objects":[{"name":"Gate","components":[{"type":"Spawner"}]}]})")}},
              true}});
        rm_ = AddResourceManager();
        Initialize(*rm_);
        // An empty scene gives every test a known starting point: "appenter" stays the active name
        // until a switch has really happened.
        engine::SceneManager::RegisterScene("appenter",
                                            engine::Json::parse(R"({"name":"appenter","objects":[]})"));
        engine::SceneManager::LoadSceneNow("appenter");
    }

    // Makes a bundle with one scene whose single object is named after it. For "town" the text is
    // {"name":"town","objects":[{"name":"townRoot"}]}, so finding townRoot proves that the scene
    // was built.
    static BundleContent Scene(const std::string& bundle, const std::string& stored,
                               const std::string& name) {
        return {
            bundle,
            {{stored, BytesOf(R"({"name":")" + name + R"(","objects":[{"name":")" + name + R"(Root"}]})")}},
            true};
    }

    binding::ScriptState& state() { return *lua_->lua(); }
    binding::FunctionRef Fn(const char* name) { return state().GetFunction(name); }
    // The global is looked up on each call, so a test can start afresh by assigning a new table to
    // events.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        const binding::TableRef t = state().GetTable("events");
        for (int i = 1; i <= t.Length(); ++i) out.push_back(t.Get(i).String());
        return out;
    }

    engine::Ref<script::LuaManager> lua_;
    engine::Ref<RecordingPanels> panels_;
    engine::Ref<ResourceManager> rm_;
};

TEST_F(SceneSwitchTest, EachSceneBundleRequestGivesUpThePreviousOne) {
    LogCapture log;
    // The repeated village checks that asking for the current scene again is not answered from the
    // loaded bundle.
    for (const char* path : {"city/town", "village", "village"}) {
        bool loaded = false;
        rm_->LoadSceneBundle(path, [&](const AssetArray& a) {
            // A scene bundle has no assets to hand over; the callback merely says that it is
            // loaded.
            EXPECT_TRUE(a.empty());
            loaded = true;
        });
        // The path is remembered at once, without the extension and before the load completes, so
        // the next request knows which bundle to give up.
        EXPECT_EQ(*rm_->PreScene(), std::string("scenes/") + path);
        ASSERT_TRUE(FramesUntil([&] { return loaded; })) << path;
    }
    EXPECT_EQ(rm_->GetLoadedAssetBundle("scenes/city/town.unity3d"), nullptr);
    // After two requests the count is still 1, since the second gave up the first one's hold
    // before taking its own.
    EXPECT_EQ(CountOf(*rm_, "scenes/village.unity3d"), 1);
    // town is unloaded before village is fetched; the second village request unloads and loads again.
    std::vector<std::string> order;
    for (const auto& line : log.Lines()) {
        // Log lines of these two kinds give the real order of loads and unloads. The text from "
        // cost time" on varies between runs and is cut; a line without it is kept whole, because
        // substr then runs to the end.
        if (line.text.find("has been unloaded successfully") != std::string::npos ||
            line.text.find("add bundle scenes/") != std::string::npos)
            order.push_back(line.text.substr(0, line.text.find(" cost time")));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"add bundle scenes/city/town.unity3d",
                                               "scenes/city/town.unity3d has been unloaded successfully",
                                               "add bundle scenes/village.unity3d",
                                               "scenes/village.unity3d has been unloaded successfully",
                                               "add bundle scenes/village.unity3d"}));
}

TEST_F(SceneSwitchTest, AsyncSwitchReportsProgressOnceAndNotifiesAfterTheLoad) {
    rm_->LoadSceneAsync("city/town", Fn("progress"), Fn("finish"));
    ASSERT_TRUE(FramesUntil([&] { return Events().size() == 4; }));
    // Progress is reported as 0 and not again. Clearing the pools, AfterSceneLoad and the finish
    // function follow in that order, and finish receives 1.
    EXPECT_EQ(Events(), (std::vector<std::string>{"progress 0", "pools", "AfterSceneLoad", "finish 1"}));
    EXPECT_EQ(panels_->scene_at_clear, "city/town");  // after the switch
    EXPECT_EQ(rm_->cur_scene, "city/town");
    EXPECT_TRUE(engine::SceneObject::Find("townRoot"));

    // Without a finish function there is no notification and the pools are kept.
    state().DoString("events = {}");
    rm_->LoadSceneAsync("village", Fn("progress"), {});
    ASSERT_TRUE(FramesUntil([&] { return rm_->cur_scene == "village"; }));
    // The extra frames give a wrongly sent notification time to arrive before the list is
    // compared.
    Frames(3);
    EXPECT_EQ(Events(), std::vector<std::string>{"progress 0"});
    // The one clearing is that of the first switch.
    EXPECT_EQ(panels_->clears, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "village");
}

TEST_F(SceneSwitchTest, SyncSwitchNotifiesBeforeTheSwitchAndReports100AFrameLater) {
    rm_->LoadSceneSync("city/town", Fn("progress"), Fn("finish"));
    // The clearing is the first sign of the sync switch, so the checks below see the state in that
    // very frame, while the old scene is still active.
    ASSERT_TRUE(FramesUntil([&] { return panels_->clears == 1; }));
    EXPECT_EQ(panels_->scene_at_clear, "appenter");  // before the switch
    // The progress function is passed but not called in the sync form, and finish has not run yet.
    EXPECT_EQ(Events(), (std::vector<std::string>{"pools", "AfterSceneLoad"}));
    EXPECT_EQ(rm_->cur_scene, "city/town");
    Frame();  // the switch happened at the end of the notifying frame; the finish follows a frame later
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "city/town");
    // The sync form passes 100 to the finish function, where the async form passes 1.
    EXPECT_EQ(Events(), (std::vector<std::string>{"pools", "AfterSceneLoad", "finish 100"}));
}

TEST_F(SceneSwitchTest, AnUnknownSceneCountsAsDoneButNeverCallsTheFinishFunction) {
    core::AppConst::EidtorNotUseBundle = true;  // no bundle: straight to the switch
    LogCapture log;
    rm_->LoadSceneAsync("nowhere", Fn("progress"), Fn("finish"));
    // With no bundle to fetch, two frames are enough for the whole attempt.
    Frames(2);
    EXPECT_EQ(rm_->cur_scene, "nowhere");
    // The notifications are sent and cur_scene changes although no such scene exists. Progress is
    // missing because no bundle is loaded, and finish because no scene was.
    EXPECT_EQ(Events(), (std::vector<std::string>{"pools", "AfterSceneLoad"}));
}

TEST_F(SceneSwitchTest, ASceneThatCannotBeBuiltIsLoggedAndNeverReportedAsLoaded) {
    for (const bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "sync" : "async");
        state().DoString("events = {}");
        // A fresh capture for each pass keeps the message of the sync pass from satisfying the
        // wait of the async one.
        LogCapture log;
        if (sync)
            rm_->LoadSceneSync("ruin", Fn("progress"), Fn("finish"));
        else
            rm_->LoadSceneAsync("ruin", Fn("progress"), Fn("finish"));
        // The log message is the signal to wait for, since a failed switch makes no call to finish
        // that could be awaited.
        ASSERT_TRUE(FramesUntil([&] {
            return log.Contains("Scene 'ruin' couldn't be loaded: Gate: unknown component type 'Spawner'");
        }));
        Frames(3);  // a finish function would have been called by now
        // The finish function never hears of a switch; the loaded scene stays.
        for (const std::string& e : Events()) EXPECT_EQ(e.rfind("finish", 0), std::string::npos) << e;
        // The failed build leaves neither a changed active scene nor a half-made Gate object.
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "appenter");
        EXPECT_FALSE(engine::SceneObject::Find("Gate"));
    }
    // The scripts' own face of the scene manager answers at once: false, or nil for the async form.
    const auto answers = state().DoString(
        "return Engine.SceneManagement.SceneManager.LoadScene('ruin'), "
        "Engine.SceneManagement.SceneManager.LoadSceneAsync('ruin'), "
        "Engine.SceneManagement.SceneManager.LoadScene('appenter')");
    ASSERT_EQ(answers.size(), 3u);
    // Nil is falsy in Lua as well, so the type is checked too: the plain form answers a real
    // false, the async form nil.
    EXPECT_TRUE(answers[0].Is<bool>() && !answers[0].Truthy());
    EXPECT_TRUE(answers[1].IsNil());
    EXPECT_TRUE(answers[2].Truthy());
}

TEST_F(AssetApiTest, InstantiatingHelpersPlaceCopiesUnderTheirParent) {
    auto rm = AddResourceManager();
    // Position, scale and size all differ from what the copy should end up with, so a value
    // carried over from the template would show.
    const engine::Ref<engine::SceneObject> prefab = engine::BuildTemplate(engine::Json::parse(
        R"({"name":"Item","transform":{"position":[5,6,7],"scale":[2,2,2]},
            "rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-20,-20]}})"));
    const auto parent = engine::SceneObject::Create("Parent", engine::TransformKind::Rect);

    // Without a parent there is no copy, and the result is empty.
    EXPECT_FALSE(rm->AddPrefabChild({}, prefab));
    const engine::Ref<engine::RectTransform> rect = rm->AddPrefabChild(parent, prefab);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(rect->localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(rect->localPosition(), (engine::Vector3{0, 0, 0}));
    // With anchors at 0 and 1 the template's size of -20 would make it smaller than its parent.
    // Zero offsets on both corners make the copy fill the parent exactly.
    EXPECT_EQ(rect->offsetMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->offsetMax(), (engine::Vector2{0, 0}));
    // A second child makes sure that removal below has more than one to deal with.
    rm->AddPrefabChild(parent, prefab);
    const auto copy = rm->GetInstance(prefab);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(prefab->transform()->childCount(), 0);  // the template is untouched

    // The reference turns false once its object is destroyed, which tells being detached from
    // being destroyed.
    const engine::Ref<engine::SceneObject> first(rect->gameObject());
    rm->RemoveAllChildren(parent);
    EXPECT_EQ(parent->transform()->childCount(), 0);  // detached at once
    EXPECT_TRUE(first);                               // destroyed at the end of the frame
    Frame();
    EXPECT_FALSE(first);
    // An empty parent must be accepted without effect.
    rm->RemoveAllChildren({});
}

TEST_F(AssetApiTest, CacheReadOutsOfAFreshManager) {
    auto rm = AddResourceManager();
    std::string expected;
    // The expected text lists 0 to 999, each followed by a comma, the last one included. It is
    // this long even though the reported size is 0.
    for (int i = 0; i < 1000; ++i) expected += std::to_string(i) + ",";
    EXPECT_EQ(rm->GetAssetCachePrintStr(), expected);
    EXPECT_EQ(rm->GetAssetCacheSize(), 0);
    rm->ClearAllCache();
    EXPECT_EQ(rm->GetAssetCacheSize(), 0);
}

TEST_F(AssetApiTest, EditorModeReadsLooseTemplatesFromTheProjectFolder) {
    const fs::path project = root_ / "Assets";
    // Creates the folders on the way and writes the smallest template, one with just a name.
    auto write = [&](const std::string& rel, const std::string& name) {
        fs::create_directories((project / rel).parent_path());
        std::ofstream(project / rel) << R"({"name":")" << name << R"("})";
    };
    write("Prefabs/loading/LoadingPanel.prefab", "LoadingPanel");
    write("Prefabs/common/b.prefab", "b");
    write("Prefabs/common/sub/a.prefab", "a");
    // A file without the template extension must not turn up when the whole folder is loaded.
    write("Prefabs/common/notes.txt", "x");
    write("Prefabs/textureprefab/icon/item_101.prefab", "item_101");
    // The data path points at the project folder and the flag selects loose files; both are set
    // before the first request.
    engine::Application::SetDataPath(project.string());
    core::AppConst::EidtorNotUseBundle = true;
    auto rm = AddResourceManager();

    bool answered = false;
    AssetArray one;
    rm->LoadPrefab("loading/LoadingPanel", [&](const AssetArray& a) {
        one = a;
        answered = true;
    });
    // The file could be read at once, yet the callback still waits for the next frame, so callers
    // see the same order as with bundles.
    EXPECT_FALSE(answered);  // one frame later
    Frame();
    EXPECT_EQ(Names(one), std::vector<std::string>{"LoadingPanel"});

    const AssetArray all = Await([&](AssetAction done) { rm->LoadPrefab("common", {}, std::move(done)); });
    // Sorting is by path, not by name: common/b.prefab comes before common/sub/a.prefab, so b
    // precedes a.
    EXPECT_EQ(Names(all), (std::vector<std::string>{"b", "a"}));  // every template below, sorted by path
    const AssetArray listed = Await([&](AssetAction done) {
        rm->LoadPrefab("common", {"b", "missing"}, std::move(done));
    });
    // A name that is not found leaves an empty entry in its position, so the results still line up
    // with the names asked for.
    EXPECT_EQ(Names(listed), (std::vector<std::string>{"b", "<none>"}));

    ScriptCalls sc;
    rm->LoadTexture("icon/item_101", sc.Recorder("tex"));
    Frame();
    ASSERT_EQ(sc.Tags(), std::vector<std::string>{"tex"});
    const binding::TableRef array = *sc.Call(1).Get(1).Get<binding::TableRef>();
    // Textures come from the template under Prefabs/textureprefab, the loose counterpart of the
    // texture bundles' folder.
    EXPECT_EQ(TemplateName(*array.Get(1).Get<binding::ObjectRef>()), "item_101");
    EXPECT_EQ(rm->PendingCount(), 0u);  // no bundle was asked for
}

}  // namespace
}  // namespace hollin::assets::testing
