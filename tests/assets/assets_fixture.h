#pragma once
// A clean engine and application core with a resource manager on the framework root object, a
// packaged-resources folder and a persistent folder in a temporary directory, and helpers that write
// bundles and manifests and drive frames.

#include <gtest/gtest.h>
#include <stdlib.h>
#include "support/host_folders.h"
#include "support/process_reset.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assets/resource_manager.h"
#include "binding/script_state.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/facade.h"
#include "core/main.h"
#include "core/manager_catalog.h"
#include "core/manager_name.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"
#include "engine/web/web_client.h"
#include "script/util/util.h"

namespace hollin::assets::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline engine::Bytes BytesOf(std::string_view s) {
    return engine::Bytes(s.begin(), s.end());
}

/// A template document with one object named `name`.
inline engine::Bytes TemplateDoc(const std::string& name) {
    return BytesOf(R"({"name": ")" + name + R"("})");
}

/// A bundle to write: its name, whether it holds scenes, its assets (stored name, bytes).
struct BundleContent {
    std::string name;
    std::vector<std::pair<std::string, engine::Bytes>> assets;
    bool scene = false;
};

class AssetsTest : public hollin::testing::HostFolderTest {
  protected:
    void SetUp() override {
        ResetAll();
        MakeFolders("hollin-assets");
        fs::create_directories(data_);
        // The framework root object survives scene switches, as the update manager makes it do.
        engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    }

    void TearDown() override {
        engine::WebClient::Shutdown();
        ResetAll();
        RemoveFolders();
    }

    static void ResetAll() {
        hollin::testing::ResetProcessState();
        engine::Log::SetEnabled(false);
    }

    /// Attaches a resource manager, registered as "ResourceManager".
    engine::Ref<ResourceManager> AddResourceManager() {
        auto& facade = core::AppFacade::Instance();
        facade.AddManager<ResourceManager>(core::ManagerName::Resource);
        return facade.GetManager<ResourceManager>(core::ManagerName::Resource);
    }

    /// Writes a bundle below `dir` at its name.
    static void WriteBundle(const fs::path& dir, const BundleContent& bundle) {
        engine::BundleWriter writer(bundle.name, bundle.scene);
        for (const auto& [name, bytes] : bundle.assets) writer.Add(name, bytes);
        fs::create_directories((dir / bundle.name).parent_path());
        writer.Write(dir / bundle.name);
    }

    /// Writes the manifest bundle "StreamingAssets" below `dir`.
    static void WriteManifest(const fs::path& dir, const std::vector<engine::ManifestEntry>& entries) {
        engine::BundleWriter writer(std::string(engine::AssetBundleManifest::kBundleName), false);
        const std::string json = engine::AssetBundleManifest::Serialize(entries);
        writer.Add(std::string(engine::AssetBundleManifest::kAssetName), BytesOf(json));
        writer.Write(dir / std::string(engine::AssetBundleManifest::kBundleName));
    }

    /// Writes the bundles into the packaged folder and a manifest listing them with their
    /// dependencies.
    void WritePackaged(const std::vector<BundleContent>& bundles,
                       const std::vector<std::pair<std::string, std::vector<std::string>>>& deps = {}) {
        std::vector<engine::ManifestEntry> entries;
        for (const auto& b : bundles) {
            WriteBundle(packaged_, b);
            engine::ManifestEntry e{b.name, {}};
            for (const auto& [name, list] : deps)
                if (name == b.name) e.dependencies = list;
            entries.push_back(e);
        }
        WriteManifest(packaged_, entries);
    }

    /// Runs one frame.
    static void Frame() { engine::FrameLoop::RunSettledFrame(1.0f / 60); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Runs frames until `done` holds (false after `timeout` of wall time). Each frame starts once the
    /// I/O sent before it has arrived, as unthrottled frames do in the player.
    static bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
        }
        return true;
    }

    /// Initialises the manager with the manifest and waits for it.
    void Initialize(ResourceManager& rm) {
        bool ready = false;
        rm.Initialize("StreamingAssets", [&ready] { ready = true; });
        ASSERT_TRUE(FramesUntil([&] { return ready; }));
        ASSERT_TRUE(rm.Manifest());
    }

    static int CountOf(ResourceManager& rm, const std::string& name) {
        const auto info = rm.GetLoadedAssetBundle(name);
        return info ? info->dependence_count : -1;
    }

    static bool Logged(const engine::LogCapture& log, std::string_view text) { return log.Contains(text); }
};

/// A script state whose `calls` table records what script callbacks receive.
class ScriptCalls {
  public:
    ScriptCalls() {
        state_.Start();
        state_.DoString(R"(
calls = {}
function record(tag)
  return function(...)
    local args = {...}
    local entry = {tag = tag, n = select('#', ...)}
    for i = 1, entry.n do entry[i] = args[i] end
    table.insert(calls, entry)
  end
end
)");
    }
    /// A script function that records its call under `tag`.
    binding::FunctionRef Recorder(const std::string& tag) {
        const std::vector<binding::Value> made = state_.DoString("return record('" + tag + "')");
        const binding::FunctionRef* fn = made.empty() ? nullptr : made[0].Get<binding::FunctionRef>();
        return fn ? *fn : binding::FunctionRef();
    }
    /// Appends a host entry to the same record.
    void Host(const std::string& tag) {
        state_.DoString("table.insert(calls, {tag = '" + tag + "', n = 0})");
    }
    /// The tags in call order.
    std::vector<std::string> Tags() {
        std::vector<std::string> tags;
        const binding::TableRef calls = state_.GetTable("calls");
        for (int i = 1; i <= calls.Length(); ++i) {
            const binding::Value entry = calls.Get(i);
            tags.push_back(entry.Get<binding::TableRef>()->Get("tag").String());
        }
        return tags;
    }
    /// The call at `index` (1-based) as its table.
    binding::TableRef Call(int index) {
        return *state_.GetTable("calls").Get(index).Get<binding::TableRef>();
    }
    binding::ScriptState& state() { return state_; }

  private:
    binding::ScriptState state_;
};

}  // namespace hollin::assets::testing
