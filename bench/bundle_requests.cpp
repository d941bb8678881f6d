// 1,000 requests for a bundle that is already registered, answered in one frame.
//
// Each iteration makes 1,000 asynchronous requests for one asset of a registered bundle (they merge
// into one pending entry), then runs the frame that answers them all: each answer comes through the
// asset cache and calls its host callback. The figure is the time per request,
// requests and the answering frame together (the counter per_request, in seconds).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "assets/resource_manager.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "core/manager_catalog.h"
#include "core/manager_name.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/frame_loop.h"
#include "engine/scene/frame_hooks.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"
#include "engine/web/web_client.h"
#include "script/util/util.h"

namespace {

namespace fs = std::filesystem;
using namespace hollin;

constexpr int kRequests = 1000;

engine::Bytes BytesOf(std::string_view s) {
    return engine::Bytes(s.begin(), s.end());
}

void BM_RequestsForARegisteredBundle(benchmark::State& state) {
    std::string tmpl = (fs::temp_directory_path() / "hollin-bench-requests-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    const fs::path root = tmpl;
    const fs::path packaged = root / "packaged";
    fs::create_directories(packaged / "prefabs");
    engine::BundleWriter common("prefabs/common.unity3d", false);
    common.Add("Prefabs/common/Button.prefab", BytesOf(R"({"name":"Button","children":[{"name":"Label"}]})"));
    common.Write(packaged / "prefabs/common.unity3d");
    engine::BundleWriter manifest("StreamingAssets", false);
    manifest.Add("AssetBundleManifest",
                 BytesOf(engine::AssetBundleManifest::Serialize({{"prefabs/common.unity3d", {}}})));
    manifest.Write(packaged / "StreamingAssets");

    engine::Log::SetEnabled(false);
    engine::Application::SetStreamingAssetsPath(packaged.string());
    engine::Application::SetPersistentDataPath((root / "persistent").string());
    script::Util::ResetDataPathCache();
    engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    const int hook = engine::FrameHooks::Add([] { engine::WebClient::PumpCompletions(); });
    auto& facade = core::AppFacade::Instance();
    facade.AddManager<assets::ResourceManager>(core::ManagerName::Resource);
    auto rm = facade.GetManager<assets::ResourceManager>(core::ManagerName::Resource);
    bool ready = false;
    rm->Initialize("StreamingAssets", [&] { ready = true; });
    int answered = 0;
    rm->LoadAsset(assets::AssetType::Template, "prefabs/common", {"Button.prefab"},
                  [&](const assets::AssetArray&) { ++answered; }, {});
    while (!ready || answered == 0) {
        engine::FrameLoop::RunFrame(1.0f / 60);
        engine::WebClient::WaitUntil([] { return engine::WebClient::Outstanding() == 0; },
                                     std::chrono::seconds(5));
    }

    const assets::AssetAction on_answer = [&](const assets::AssetArray& a) { answered += a[0] ? 1 : 0; };
    for (auto _ : state) {
        answered = 0;
        for (int i = 0; i < kRequests; ++i)
            rm->LoadAsset(assets::AssetType::Template, "prefabs/common", {"Button.prefab"}, on_answer, {});
        engine::FrameLoop::RunFrame(1.0f / 60);
        if (answered != kRequests) state.SkipWithError("not every request was answered in the frame");
    }
    // Seconds per request: iterations x requests over the measured time, inverted.
    state.counters["per_request"] = benchmark::Counter(
        kRequests, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    engine::FrameHooks::Remove(hook);
    engine::WebClient::Shutdown();
    engine::World::Reset();
    engine::TaskScheduler::Clear();
    core::Facade::ResetRegistry();
    fs::remove_all(root);
}
BENCHMARK(BM_RequestsForARegisteredBundle)->Unit(benchmark::kMicrosecond);

}  // namespace
