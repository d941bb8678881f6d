// The bundle loader: names and roots, merged requests, dependencies and the waiting rule, delivery and
// the cache, the synchronous path, reference counts and unloading, start-up and shut-down, failures.

#include <httplib.h>

#include <condition_variable>
#include <mutex>

#include "assets/template_asset.h"
#include "assets_fixture.h"
#include "engine/base/pending_io.h"

namespace hollin::assets::testing {
namespace {

using engine::LogCapture;

// The bundle name is lower case while the stored asset names keep their capitals, so tests using
// this bundle also cover the difference in case. Each template's object carries the asset's file
// name, which lets a test tell by name which asset it was given.
const BundleContent kCommon{"prefabs/common.unity3d",
                            {{"Prefabs/common/Button.prefab", TemplateDoc("Button")},
                             {"Prefabs/common/text_for_rich.prefab", TemplateDoc("text_for_rich")}}};

// Returns a marker text when the reference is empty or is not a scene object, so a wrong delivery
// shows up as a readable mismatch and nothing is called through an empty reference.
std::string TemplateName(const engine::Ref<engine::Object>& o) {
    auto t = engine::RefCast<engine::SceneObject>(o);
    return t ? t->Name() : std::string("<none>");
}

// Counts matching lines, not matches: a line that holds the text twice still adds one.
int CountLines(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

class BundleLoaderTest : public AssetsTest {};

TEST_F(BundleLoaderTest, ResolvesCallerNamesToRegistryNames) {
    // Both bundles have the file part "common", so the bare name is ambiguous and the manifest's
    // order decides. WritePackaged lists bundles in the order given, which puts prefabs/common
    // first; swapping the two would change the expected results for "common" and "COMMON.unity3d".
    WritePackaged({kCommon, {"ui/common.unity3d", {{"UI/common/x.prefab", TemplateDoc("x")}}}});
    auto rm = AddResourceManager();
    Initialize(*rm);
    const std::pair<std::string, std::string> cases[] = {
        {"Prefabs/Common", "prefabs/common.unity3d"},
        {"prefabs/common.unity3d", "prefabs/common.unity3d"},
        {"common", "prefabs/common.unity3d"},  // the first listed bundle with that file part
        {"COMMON.unity3d", "prefabs/common.unity3d"},
        {"StreamingAssets", "StreamingAssets"},
        {"streamingassets", ""},  // only the exact spelling is special
        {"nothing", ""},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(rm->GetRealAssetPath(given), expected) << given;

    // An unknown name is an error for a load and throws inside the call, before any frame runs.
    // Unloading the same name is a silent no-op, which the log capture below checks by staying
    // empty.
    EXPECT_THROW(rm->LoadAsset(AssetType::Template, "nothing", {}, {}, {}), std::invalid_argument);
    LogCapture log;
    rm->UnloadAssetBundle("nothing");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BundleLoaderTest, PrefersTheDataDirectoryCopyOverThePackagedOne) {
    WritePackaged({kCommon});
    // Same bundle and asset name as the packaged copy, but the object inside is called "Updated",
    // so the delivered name shows which of the two files was read.
    WriteBundle(data_,
                {"prefabs/common.unity3d", {{"Prefabs/common/Button.prefab", TemplateDoc("Updated")}}});
    std::ofstream(data_ + "files.txt") << "1\n";  // the data directory's set is complete
    auto rm = AddResourceManager();
    Initialize(*rm);
    EXPECT_EQ(rm->GetBundlePath("prefabs/common.unity3d"), data_ + "prefabs/common.unity3d");
    EXPECT_EQ(rm->GetBundleUrl("prefabs/common.unity3d"), "file://" + data_ + "prefabs/common.unity3d");
    EXPECT_EQ(rm->GetBundlePath("prefabs/other.unity3d"), packaged_.string() + "/prefabs/other.unity3d");
    EXPECT_EQ(rm->GetBundleUrl("prefabs/other.unity3d"), packaged_.string() + "/prefabs/other.unity3d");

    AssetArray got;
    rm->LoadAsset(AssetType::Template, "prefabs/common", {"Button.prefab"},
                  [&](const AssetArray& a) { got = a; }, {});
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    EXPECT_EQ(TemplateName(got[0]), "Updated");
}

TEST_F(BundleLoaderTest, ADataDirectoryWithoutItsListIsPassedOverForThePackagedCopies) {
    // What an extraction killed halfway leaves: a copy cut short, and no resource list.
    WritePackaged({kCommon});
    fs::create_directories(data_ + "prefabs");
    // The file exists under the right name, so looking for the bundle alone would pick it. The
    // absence of files.txt is what rules the whole directory out.
    std::ofstream(data_ + "prefabs/common.unity3d") << "PK\x03\x04 cut short";
    auto rm = AddResourceManager();
    Initialize(*rm);
    EXPECT_EQ(rm->GetBundlePath("prefabs/common.unity3d"), packaged_.string() + "/prefabs/common.unity3d");
    AssetArray got;
    rm->LoadAsset(AssetType::Template, "prefabs/common", {"Button.prefab"},
                  [&](const AssetArray& a) { got = a; }, {});
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    EXPECT_EQ(TemplateName(got[0]), "Button");
}

TEST_F(BundleLoaderTest, MergesRequestsForOneBundleIntoOneFetchAnsweredInOrder) {
    WritePackaged({kCommon});
    auto rm = AddResourceManager();
    Initialize(*rm);
    ScriptCalls sc;
    LogCapture log;
    // No frame runs between the three calls, so the second and third find the first still pending
    // and join it instead of starting fetches of their own.
    for (const char* i : {"1", "2", "3"}) {
        rm->LoadAsset(
            AssetType::Template, "prefabs/common", {"Button.prefab"},
            [&sc, i](const AssetArray& a) {
                // A failed assertion in a lambda leaves only the lambda. The host entry would then
                // be missing from the record, and the comparison of tags below would fail as well.
                ASSERT_EQ(a.size(), 1u);
                sc.Host(std::string("host") + i);
            },
            sc.Recorder(std::string("script") + i));
    }
    EXPECT_TRUE(rm->IsPending("prefabs/common.unity3d"));
    ASSERT_TRUE(FramesUntil([&] { return !rm->IsPending("prefabs/common.unity3d"); }));
    // Each request is answered completely, host callback and then script callback, before the next
    // one starts. Delivering all host callbacks first would give host1, host2, host3 and fail
    // here.
    EXPECT_EQ(sc.Tags(),
              (std::vector<std::string>{"host1", "script1", "host2", "script2", "host3", "script3"}));
    EXPECT_EQ(sc.Call(2).Get("n").Number(), 1);  // the script callback gets the array alone
    // One fetch, but three references: requests that merge while the bundle is being fetched are
    // each counted, so each caller owes its own unload.
    EXPECT_EQ(CountOf(*rm, "prefabs/common.unity3d"), 3);
    EXPECT_EQ(CountLines(log, "add bundle prefabs/common.unity3d cost time "), 1);
}

TEST_F(BundleLoaderTest, ARegisteredBundleAnswersOneFrameLaterWithOneReference) {
    WritePackaged({{"prefabs/a.unity3d", {{"Prefabs/a/x.prefab", TemplateDoc("x")}}},
                   {"sounds/d.unity3d", {{"Sounds/d/s.bytes", BytesOf("s")}}}},
                  {{"prefabs/a.unity3d", {"sounds/d.unity3d"}}});
    // The first load below really fetches, leaving the bundle and its dependency at one reference
    // each. Everything after it runs against a bundle that is already registered.
    auto rm = AddResourceManager();
    Initialize(*rm);
    int answers = 0;
    rm->LoadAsset(AssetType::Template, "prefabs/a", {"x.prefab"}, [&](const AssetArray&) { ++answers; }, {});
    ASSERT_TRUE(FramesUntil([&] { return answers == 1; }));
    ASSERT_EQ(CountOf(*rm, "prefabs/a.unity3d"), 1);
    ASSERT_EQ(CountOf(*rm, "sounds/d.unity3d"), 1);

    rm->LoadAsset(AssetType::Template, "prefabs/a", {"x.prefab"}, [&](const AssetArray&) { ++answers; }, {});
    // The counts rise inside the call; the answer waits for the next frame.
    EXPECT_EQ(CountOf(*rm, "prefabs/a.unity3d"), 2);
    EXPECT_EQ(CountOf(*rm, "sounds/d.unity3d"), 2);
    EXPECT_EQ(answers, 1);
    // Joins the request still waiting for its frame. The call before it raised both counts from 1
    // to 2, and this one leaves them there, unlike requests merged during a fetch, where each adds
    // a reference.
    rm->LoadAsset(AssetType::Template, "prefabs/a", {"x.prefab"}, [&](const AssetArray&) { ++answers; }, {});
    Frame();
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(rm->IsPending("prefabs/a.unity3d"));
    EXPECT_EQ(CountOf(*rm, "prefabs/a.unity3d"), 2);  // the merged request added nothing
    EXPECT_EQ(CountOf(*rm, "sounds/d.unity3d"), 2);
}

TEST_F(BundleLoaderTest, ASharedDependencyIsReadOnceAndCountedForEachBundle) {
    WritePackaged(
        {{"prefabs/a.unity3d", {{"Prefabs/a/x.prefab", TemplateDoc("x")}}},
         {"prefabs/b.unity3d", {{"Prefabs/b/y.prefab", TemplateDoc("y")}}},
         {"textures/c.unity3d", {{"Textures/c/t.bytes", BytesOf("t")}}}},
        {{"prefabs/a.unity3d", {"textures/c.unity3d"}}, {"prefabs/b.unity3d", {"textures/c.unity3d"}}});
    auto rm = AddResourceManager();
    Initialize(*rm);
    int answers = 0;
    rm->LoadAsset(AssetType::Template, "prefabs/a", {"x.prefab"}, [&](const AssetArray&) { ++answers; }, {});
    // The dependency becomes pending inside the call for a, so the request for b that follows
    // meets it in flight and has to share that read.
    ASSERT_TRUE(rm->IsPending("textures/c.unity3d"));
    std::shared_ptr<AssetBundleInfo> first;
    rm->LoadAsset(AssetType::Template, "prefabs/b", {"y.prefab"}, [&](const AssetArray&) { ++answers; }, {});
    ASSERT_TRUE(FramesUntil([&] {
        // Keeps the entry from the first frame in which it is seen. Holding the shared pointer
        // also keeps its address from being reused, so the comparison below would notice a second
        // registration that replaced it.
        if (!first) first = rm->GetLoadedAssetBundle("textures/c.unity3d");
        return answers == 2;
    }));
    EXPECT_EQ(rm->GetLoadedAssetBundle("textures/c.unity3d"), first);  // registered once, never replaced
    EXPECT_EQ(CountOf(*rm, "textures/c.unity3d"), 2);
    EXPECT_EQ(*rm->RecordedDependencies("prefabs/a.unity3d"), std::vector<std::string>{"textures/c.unity3d"});
}

// A server whose answer for one path is held back until the test lets it go.
class HeldServer {
  public:
    // Serves files below dir. The pattern captures the path without its leading slash, so held is
    // written like a bundle name, such as prefabs/slow.unity3d. The constructor returns only when
    // the server is running, so Url() can be used at once.
    HeldServer(fs::path dir, std::string held) : dir_(std::move(dir)), held_(std::move(held)) {
        server_.Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.matches[1];
            if (path == held_) {
                std::unique_lock lock(mu_);
                // The predicate form copes with spurious wake-ups and with a release that came
                // before the request. The ten-second limit keeps a test that never releases from
                // hanging; the file is then served as usual.
                cv_.wait_for(lock, 10s, [this] { return released_; });
            }
            // Opened after the wait, so a held request sees the file as it is at release. A file
            // that cannot be opened becomes a 404.
            std::ifstream in(dir_ / path, std::ios::binary);
            if (!in) {
                res.status = 404;
                return;
            }
            std::stringstream body;
            body << in.rdbuf();
            res.set_content(body.str(), "application/octet-stream");
        });
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(1);  // no idle connection holds up the server's stop
        // The system picks a free port, so parallel runs do not collide. Binding before the thread
        // starts means port_ is set before anyone can ask for the URL.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // The order matters. A handler still waiting would hold up the shutdown until its time limit,
    // so it is released first; the stop then ends the listening call, and the join must come last
    // because destroying a joinable thread terminates the process.
    ~HeldServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    void Release() {
        {
            // The flag changes under the mutex, so a handler cannot miss the notification between
            // testing the flag and going to sleep. It is never reset: later requests pass straight
            // through, and a second call, as from the destructor, does no harm.
            std::lock_guard lock(mu_);
            released_ = true;
        }
        cv_.notify_all();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    // This and held_ are set before the listening thread starts and never change, so handlers read
    // them without the lock.
    fs::path dir_;
    std::string held_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards released_. These last members are destroyed before server_ and thread_, which is why
    // the destructor itself has to end the handlers first.
    std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
};

TEST_F(BundleLoaderTest, WaitsForAPendingDependencyAt300To600ChecksThenFetchesAnyway) {
    WritePackaged({{"prefabs/slow.unity3d", {{"Prefabs/slow/s.prefab", TemplateDoc("s")}}},
                   {"prefabs/x.unity3d", {{"Prefabs/x/x.prefab", TemplateDoc("x")}}}},
                  {{"prefabs/x.unity3d", {"prefabs/slow.unity3d"}}});
    auto rm = AddResourceManager();
    Initialize(*rm);
    HeldServer server(packaged_, "prefabs/slow.unity3d");
    // Switched only after Initialize, so the manifest still came from disk. The data directory
    // holds no copies in this test, so both bundles are now fetched from the server, where slow is
    // held and x is not.
    rm->SetRoots("file://" + data_, server.Url());
    // The held fetch may hold frames only briefly: the 600 frames must pass while it is held.
    engine::PendingIo::SetHoldLimit(100ms);

    std::vector<std::pair<std::int64_t, std::string>> errors;
    // Stores the frame number with each error, because the test checks when the waiting messages
    // appear as well as what they say.
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error)
            errors.emplace_back(engine::Time::frameCount(), std::string(text));
    });
    LogCapture log;
    int slow_answers = 0, x_answers = 0;
    rm->LoadAsset(AssetType::Template, "prefabs/slow", {"s.prefab"},
                  [&](const AssetArray&) { ++slow_answers; }, {});
    const std::int64_t start = engine::Time::frameCount();  // the first check runs inside the request
    rm->LoadAsset(AssetType::Template, "prefabs/x", {"x.prefab"}, [&](const AssetArray&) { ++x_answers; },
                  {});
    // The check made inside the request counts as the first, so check 600 falls in frame start +
    // 599, within this run.
    Frames(600);
    EXPECT_FALSE(Logged(log, "add bundle prefabs/x.unity3d"));
    ASSERT_TRUE(FramesUntil([&] { return !rm->IsPending("prefabs/x.unity3d"); }));
    // The listener writes to a local vector by reference, so it must be gone before that vector
    // is.
    engine::Log::RemoveListener(listener);

    std::vector<std::pair<std::int64_t, std::string>> waits;
    for (const auto& e : errors)
        if (e.second.find("怎么等待了一万年") != std::string::npos) waits.push_back(e);
    // Exactly four messages, at checks 300, 400, 500 and 600: nothing is logged earlier, and the
    // waiting ends before a message for 700 could follow.
    ASSERT_EQ(waits.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const int check = 300 + 100 * i;
        // Check n runs in frame start + n - 1, since the first runs in frame start itself. For i =
        // 0 that is check 300 in frame start + 299.
        EXPECT_EQ(waits[i].first, start + check - 1);
        EXPECT_EQ(waits[i].second, "prefabs/x.unity3d怎么等待了一万年（" + std::to_string(check) +
                                       "帧）？检查下是不是循环依赖了！");
    }
    // Fetched without its dependency, it fails the dependency check and answers nobody.
    EXPECT_TRUE(Logged(log, "add bundle prefabs/x.unity3d cost time "));
    EXPECT_TRUE(Logged(log, "prefabs/x.unity3d dependent: prefabs/slow.unity3dnot loaded"));
    EXPECT_TRUE(Logged(log, "OnLoadAsset--->>>prefabs/x.unity3d"));
    EXPECT_EQ(x_answers, 0);

    // Let go only now, so x went through its whole wait and failed while its dependency was still
    // pending.
    server.Release();
    ASSERT_TRUE(FramesUntil([&] { return slow_answers == 1; }));
    // The failed load of x does not give back the reference it took on its dependency, so the
    // count is 2 although only one request was answered.
    EXPECT_EQ(CountOf(*rm, "prefabs/slow.unity3d"), 2);  // its request and the claim of x
}

TEST_F(BundleLoaderTest, UnloadingTwiceReleasesTheDependenciesOnce) {
    WritePackaged({{"prefabs/a.unity3d", {{"Prefabs/a/x.prefab", TemplateDoc("x")}}},
                   {"sounds/d.unity3d", {{"Sounds/d/s.bytes", BytesOf("s")}}}},
                  {{"prefabs/a.unity3d", {"sounds/d.unity3d"}}});
    auto rm = AddResourceManager();
    Initialize(*rm);
    AssetArray got;
    // Each load is awaited before the next, so they do not merge: the first fetches and the second
    // adds a reference to a registered bundle, bringing the bundle and its dependency to 2.
    // Clearing the array keeps the second wait from ending on the first answer.
    for (int i = 0; i < 2; ++i) {
        got.clear();
        rm->LoadAsset(AssetType::Template, "prefabs/a", {"x.prefab"}, [&](const AssetArray& a) { got = a; },
                      {});
        ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    }
    ASSERT_EQ(CountOf(*rm, "prefabs/a.unity3d"), 2);
    ASSERT_EQ(CountOf(*rm, "sounds/d.unity3d"), 2);
    // Held across the unloads to show that the bundle itself goes away: this reference must test
    // false afterwards even though the test still has it.
    const engine::Ref<engine::Bundle> bundle = rm->GetLoadedAssetBundle("prefabs/a.unity3d")->asset_bundle;

    LogCapture log;
    rm->UnloadAssetBundle("prefabs/a");
    EXPECT_EQ(CountOf(*rm, "prefabs/a.unity3d"), 1);
    EXPECT_EQ(CountOf(*rm, "sounds/d.unity3d"), 1);
    // The first unload lowers both counts and drops the dependency record, even though the bundle
    // stays registered. The second unload therefore finds no dependencies to release.
    EXPECT_EQ(rm->RecordedDependencies("prefabs/a.unity3d"), nullptr);
    // The three are the manifest bundle, a and d. The number stays at 3 after this unload because
    // no count has reached zero.
    EXPECT_TRUE(Logged(log, "3 assetbundle(s) in memory before unloading prefabs/a.unity3d"));
    EXPECT_TRUE(Logged(log, "3 assetbundle(s) in memory after unloading prefabs/a.unity3d"));

    rm->UnloadAssetBundle("prefabs/a");
    EXPECT_EQ(rm->GetLoadedAssetBundle("prefabs/a.unity3d"), nullptr);
    EXPECT_FALSE(bundle);
    EXPECT_TRUE(got[0]);  // not thorough: the loaded template stays
    // Still 1 after the second unload: the two loads took two references on the dependency, but
    // only one was returned. The manifest bundle and this one make up the 2 in the message below.
    EXPECT_EQ(CountOf(*rm, "sounds/d.unity3d"), 1);
    EXPECT_TRUE(Logged(log, "prefabs/a.unity3d has been unloaded successfully"));
    EXPECT_TRUE(Logged(log, "2 assetbundle(s) in memory after unloading prefabs/a.unity3d"));
}

TEST_F(BundleLoaderTest, AThoroughUnloadDestroysTheLoadedAssets) {
    WritePackaged({kCommon});
    auto rm = AddResourceManager();
    Initialize(*rm);
    AssetArray got;
    rm->LoadAsset(AssetType::Template, "prefabs/common", {"Button.prefab"},
                  [&](const AssetArray& a) { got = a; }, {});
    ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
    ASSERT_TRUE(got[0]);
    // The second argument asks for the thorough unload. The array still refers to the template, so
    // the check below shows that holding a reference does not keep the asset alive.
    rm->UnloadAssetBundle("prefabs/common", true);
    EXPECT_FALSE(got[0]);
}

TEST_F(BundleLoaderTest, TheSynchronousPathRegistersWithoutCountsAndRefusesPendingBundles) {
    WritePackaged({{"prefabs/common.unity3d", {{"Prefabs/common/text_for_rich.prefab", TemplateDoc("rich")}}},
                   {"fonts/f.unity3d", {{"Fonts/f/a.bytes", BytesOf("a")}}},
                   {"textures/t.unity3d", {{"Textures/t/b.bytes", BytesOf("b")}}},
                   {"prefabs/busy.unity3d", {{"Prefabs/busy/y.prefab", TemplateDoc("y")}}}},
                  {{"prefabs/common.unity3d", {"fonts/f.unity3d", "textures/t.unity3d"}}});
    auto rm = AddResourceManager();  // no Initialize: the synchronous path reads the manifest itself

    // The part before the last slash names the bundle and the rest names the asset.
    const engine::Ref<engine::Object> rich =
        rm->LoadAssetSync("prefabs/common/text_for_rich", AssetType::Template);
    EXPECT_EQ(TemplateName(rich), "rich");  // found by its name without the extension
    ASSERT_TRUE(rm->Manifest());
    // CountOf gives -1 for a bundle that is not registered, so 0 means present but unreferenced.
    // That holds for the manifest bundle and both dependencies as well as for the bundle asked
    // for.
    for (const char* name :
         {"StreamingAssets", "fonts/f.unity3d", "textures/t.unity3d", "prefabs/common.unity3d"})
        EXPECT_EQ(CountOf(*rm, name), 0) << name;
    EXPECT_EQ(rm->RecordedDependencies("prefabs/common.unity3d"), nullptr);
    // A missing asset in a known bundle gives an empty reference, while an unknown bundle, as in
    // the last load of this test, throws.
    EXPECT_FALSE(rm->LoadAssetSync("prefabs/common/none", AssetType::Template));

    // With a count of 0, a single unload is enough to remove the bundle.
    rm->UnloadAssetBundle("prefabs/common");
    EXPECT_EQ(rm->GetLoadedAssetBundle("prefabs/common.unity3d"), nullptr);

    LogCapture log;
    // Sent without callbacks, only to make the bundle pending. No frame runs before the
    // synchronous load, so that load is sure to meet it in flight.
    rm->LoadAsset(AssetType::Template, "prefabs/busy", {"y.prefab"}, {}, {});
    EXPECT_FALSE(rm->LoadAssetSync("prefabs/busy/y", AssetType::Template));
    EXPECT_TRUE(Logged(log, "同步加载了正在异步加载的bundle，不能混用:prefabs/busy.unity3d"));
    EXPECT_THROW(rm->LoadAssetSync("nowhere/y", AssetType::Template), std::invalid_argument);
    // Lets the asynchronous load finish before the fixture tears the engine down.
    ASSERT_TRUE(FramesUntil([&] { return rm->PendingCount() == 0; }));
}

TEST_F(BundleLoaderTest, ShutDownWaitsForPendingLoadsThenUnloadsEverything) {
    WritePackaged({{"prefabs/a.unity3d", {{"Prefabs/a/x.prefab", TemplateDoc("x")}}},
                   {"prefabs/b.unity3d", {{"Prefabs/b/y.prefab", TemplateDoc("y")}}},
                   {"prefabs/c.unity3d", {{"Prefabs/c/z.prefab", TemplateDoc("z")}}}});
    auto rm = AddResourceManager();
    Initialize(*rm);
    std::vector<AssetArray> answers;
    for (const char* b : {"prefabs/a", "prefabs/b", "prefabs/c"})
        rm->LoadAsset(AssetType::Template, b, {}, [&](const AssetArray& a) { answers.push_back(a); }, {});
    // Returns while the three loads are still pending; the manager stays registered until they
    // have been answered.
    rm->ShutDown();
    auto& facade = core::AppFacade::Instance();
    EXPECT_TRUE(facade.GetManager(core::ManagerName::Resource));
    // Requests made while it waits are still answered.
    rm->LoadAsset(AssetType::Template, "prefabs/a", {}, [&](const AssetArray& a) { answers.push_back(a); },
                  {});
    ASSERT_TRUE(FramesUntil([&] { return !facade.GetManager(core::ManagerName::Resource).raw(); }));
    // Three requests from before the shutdown and one made during it. The checks below rely on
    // each of these arrays having a first element.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(rm->IsShutDown());
    EXPECT_EQ(rm->RegisteredCount(), 0u);
    EXPECT_FALSE(rm->Manifest());
    for (const auto& a : answers) EXPECT_FALSE(a[0]);  // unloaded with their assets destroyed
    Frame();
    EXPECT_FALSE(rm);  // the component is gone

    bool called = false;
    // The reference already tests false, so the call goes through the raw pointer. A request after
    // shutdown is dropped without calling back; three frames leave ample time for an answer that
    // would normally come one frame later.
    rm.raw()->LoadAsset(AssetType::Template, "prefabs/a", {}, [&](const AssetArray&) { called = true; }, {});
    Frames(3);
    EXPECT_FALSE(called);
}

TEST_F(BundleLoaderTest, DeliversAllAssetsForAnEmptyListAndNothingForAScene) {
    // The assets are deliberately out of alphabetical order, so the checks below show that they
    // arrive in stored order, b, a, c, including the one in a subfolder.
    WritePackaged(
        {{"misc/all.unity3d",
          {{"Misc/all/b.prefab", TemplateDoc("b")},
           {"Misc/all/a.bytes", BytesOf("text")},
           {"Misc/all/sub/c.prefab", TemplateDoc("c")}}},
         {"scenes/town.unity3d", {{"Scenes/town.scene", BytesOf(R"({"name":"town","objects":[]})")}}, true},
         {"misc/empty.unity3d", {}}});
    auto rm = AddResourceManager();
    Initialize(*rm);
    ScriptCalls sc;
    AssetArray all, scene;
    bool scene_answered = false;
    rm->LoadAsset(AssetType::Object, "misc/all", {}, [&](const AssetArray& a) { all = a; }, {});
    rm->LoadAsset(
        AssetType::Template, "scenes/town", {"town"},
        [&](const AssetArray& a) {
            scene = a;
            // An empty array looks the same as no answer at all, so a separate flag records that
            // the callback ran.
            scene_answered = true;
        },
        sc.Recorder("scene"));
    rm->LoadAsset(AssetType::Template, "misc/empty", {}, {}, sc.Recorder("empty"));
    ASSERT_TRUE(FramesUntil([&] { return rm->PendingCount() == 0; }));

    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(TemplateName(all[0]), "b");
    EXPECT_TRUE(engine::RefCast<engine::TextAsset>(all[1]));
    EXPECT_EQ(TemplateName(all[2]), "c");
    EXPECT_TRUE(scene_answered);
    EXPECT_TRUE(scene.empty());
    EXPECT_TRUE(engine::SceneManager::HasScene("town"));  // a loaded scene bundle's scenes can be switched to

    ASSERT_EQ(sc.Tags(), (std::vector<std::string>{"scene", "empty"}));
    // The script receives an empty table as its first argument, not nil, so it can take the length
    // without a check.
    EXPECT_EQ(binding::TableRef(*sc.Call(1).Get(1).Get<binding::TableRef>()).Length(), 0);
    // A request that named nothing, for a bundle without assets, gets the bundle itself.
    const binding::Value answer = sc.Call(2).Get(1);
    ASSERT_TRUE(answer.Is<binding::ObjectRef>());
    EXPECT_TRUE(engine::RefCast<engine::Bundle>(*answer.Get<binding::ObjectRef>()));
}

TEST_F(BundleLoaderTest, TheCacheAnswersASecondRequestEvenAfterTheBundleWasReloaded) {
    WritePackaged({kCommon});
    auto rm = AddResourceManager();
    Initialize(*rm);
    // Start-up may already have put entries in the cache, so sizes are compared with this
    // baseline.
    const int before = rm->GetAssetCacheSize();
    // Waits on a flag so that the wait does not depend on what the answer holds. It uses EXPECT
    // because ASSERT needs a function that returns nothing, and this one returns the array.
    auto load = [&](std::vector<std::string> names) {
        AssetArray got;
        bool done = false;
        rm->LoadAsset(AssetType::Template, "prefabs/common", std::move(names),
                      [&](const AssetArray& a) {
                          got = a;
                          done = true;
                      },
                      {});
        EXPECT_TRUE(FramesUntil([&] { return done; }));
        return got;
    };
    const AssetArray first = load({"Button.prefab", "missing.prefab"});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0]);
    EXPECT_FALSE(first[1]);                          // a missing asset is an empty element
    EXPECT_EQ(rm->GetAssetCacheSize(), before + 2);  // the missing one is cached too
    // Not a thorough unload, so the cached template survives although its bundle is gone.
    rm->UnloadAssetBundle("prefabs/common");
    ASSERT_EQ(rm->GetLoadedAssetBundle("prefabs/common.unity3d"), nullptr);

    const AssetArray second = load({"Button.prefab"});
    // The bundle is fetched again, but the answer is the very object from the first load, because
    // the cache is looked up by bundle and asset name and outlives the bundle. No entry is added.
    EXPECT_EQ(second[0].raw(), first[0].raw());
    EXPECT_EQ(rm->GetAssetCacheSize(), before + 2);
    EXPECT_NE(rm->GetAssetCachePrintStr().find("prefabs/common/Button.prefab,"), std::string::npos);
}

TEST_F(BundleLoaderTest, FailedLoadsAreLoggedAndAnswerNobody) {
    // Writes the files of the two bundles. The manifest it also writes is replaced below, because
    // it cannot list bundles that have no file.
    WritePackaged({{"prefabs/ok.unity3d", {{"Prefabs/ok/x.prefab", TemplateDoc("x")}}},
                   {"prefabs/needs.unity3d", {{"Prefabs/needs/n.prefab", TemplateDoc("n")}}}},
                  {{"prefabs/needs.unity3d", {"prefabs/gone.unity3d"}}});
    // Listed in the manifest but missing, or damaged, on disk.
    WriteManifest(packaged_, {{"prefabs/ok.unity3d", {}},
                              {"prefabs/missing.unity3d", {}},
                              {"prefabs/bad.unity3d", {}},
                              {"prefabs/gone.unity3d", {}},
                              {"prefabs/needs.unity3d", {"prefabs/gone.unity3d"}}});
    std::ofstream(packaged_ / "prefabs/bad.unity3d") << "not a bundle";
    auto rm = AddResourceManager();
    Initialize(*rm);

    struct Case {
        std::string bundle;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"prefabs/missing.unity3d",
         {"prefabs/missing.unity3d\": ", "OnLoadAsset--->>>prefabs/missing.unity3d"}},
        {"prefabs/bad.unity3d",
         {"bundle is null :prefabs/bad.unity3d", "prefabs/bad.unity3d\": not a readable bundle archive",
          "OnLoadAsset--->>>prefabs/bad.unity3d"}},
        {"prefabs/needs.unity3d",
         {"bundle is null :prefabs/gone.unity3d",
          "prefabs/needs.unity3d dependent: prefabs/gone.unity3dnot loaded",
          "OnLoadAsset--->>>prefabs/needs.unity3d"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged for an earlier bundle cannot satisfy a
        // later one.
        LogCapture log;
        bool called = false;
        rm->LoadAsset(AssetType::Template, c.bundle, {}, [&](const AssetArray&) { called = true; }, {});
        // Failed loads answer nobody, so the pending count reaching zero is the only sign that a
        // load is over.
        ASSERT_TRUE(FramesUntil([&] { return rm->PendingCount() == 0; })) << c.bundle;
        EXPECT_FALSE(called) << c.bundle;
        for (const auto& line : c.lines) EXPECT_TRUE(Logged(log, line)) << c.bundle << ": " << line;
    }
    // Other loads are not disturbed, and a failing callback does not stop the requests after it.
    LogCapture log;
    int answered = 0;
    // Both requests are made before any frame runs, so they share one fetch and are answered in
    // turn. The exception from the first callback must be caught and logged for the second to be
    // reached.
    rm->LoadAsset(AssetType::Template, "prefabs/ok", {},
                  [](const AssetArray&) { throw std::runtime_error("boom"); }, {});
    rm->LoadAsset(AssetType::Template, "prefabs/ok", {}, [&](const AssetArray&) { ++answered; }, {});
    ASSERT_TRUE(FramesUntil([&] { return rm->PendingCount() == 0; }));
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(Logged(log, "boom"));
}

TEST_F(BundleLoaderTest, AManifestThatCannotBeReadNeverCompletesStartUp) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        // Does nothing in the first round, when no manifest has been written, since removing an
        // absent file is not an error.
        fs::remove(packaged_ / "StreamingAssets");
        if (damaged) std::ofstream(packaged_ / "StreamingAssets") << "garbage";
        auto rm = AddResourceManager();
        LogCapture log;
        bool ready = false;
        rm->Initialize("StreamingAssets", [&] { ready = true; });
        // The ready callback never comes, so the end of the attempt is taken from the pending
        // count.
        ASSERT_TRUE(FramesUntil([&] { return rm->PendingCount() == 0; }));
        EXPECT_FALSE(ready);
        EXPECT_FALSE(rm->Manifest());
        EXPECT_TRUE(Logged(log, "OnLoadAsset--->>>StreamingAssets"));
        if (damaged) {
            EXPECT_TRUE(Logged(log, "bundle is null :StreamingAssets"));
        }
        // Destroys the component at once and takes it off the facade, so the next round attaches a
        // new manager with no state from this one.
        engine::DestroyImmediate(rm);
        core::AppFacade::Instance().RemoveManager(core::ManagerName::Resource);
    }
}

}  // namespace
}  // namespace hollin::assets::testing
