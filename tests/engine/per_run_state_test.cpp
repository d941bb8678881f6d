// Every per-run state of the engine goes back to its start when the process state is reset: each is
// changed through its public face, seen changed, reset, and seen fresh.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "engine/app/application.h"
#include "engine/app/application_events.h"
#include "engine/app/quality_settings.h"
#include "engine/app/screen.h"
#include "engine/app/settings_store.h"
#include "engine/app/watchdog.h"
#include "engine/audio/audio_mix.h"
#include "engine/base/json_limits.h"
#include "engine/base/log.h"
#include "engine/base/pending_io.h"
#include "engine/base/run_failures.h"
#include "engine/base/time.h"
#include "engine/bundles/asset_decoders.h"
#include "engine/bundles/asset_ref.h"
#include "engine/bundles/bundle_limits.h"
#include "engine/bundles/list_signature.h"
#include "engine/bundles/resource_list.h"
#include "engine/input/input.h"
#include "engine/scene/editor.h"
#include "engine/scene/frame_hooks.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_version.h"
#include "engine/scene/sorting_layers.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "engine/web/web_request.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;

using hollin::testing::ExpectEachResets;

// Runs each test between two process resets and gives it a directory of its own. The process id in
// the name keeps test processes running at the same time from sharing files.
class PerRunStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("hollin-per-run-" + std::to_string(::getpid()));
        // A directory left by an earlier run with the same process id would bring old settings
        // into this one.
        fs::remove_all(root_);
        hollin::testing::ResetProcessState();
    }
    void TearDown() override {
        // The reset comes before the removal because the settings database lives under root_ and
        // may still be open when the test body ends.
        hollin::testing::ResetProcessState();
        fs::remove_all(root_);
    }

    // Parent of the two data paths used for the settings store.
    fs::path root_;
};

TEST_F(PerRunStateTest, BaseAndSceneStateIsFreshAfterAReset) {
    // The counters live outside the list because the registered callbacks hold references to them
    // and can be called from a later lambda.
    int hook_runs = 0;
    int sink_lines = 0;
    // Kept out here so that the token is not destroyed when the lambda that opens the transfer
    // returns.
    PendingIo::Token token;
    std::uint64_t version = 0;
    // An entry is a name, a change and a check that answers true for fresh state. The check has to
    // be false after the change and true after the reset, so it must bear being run more than
    // once. Checks that count calls compare with a count taken just before, which makes earlier
    // calls irrelevant.
    ExpectEachResets({
        {"the log's switch and sink",
         [&] {
             Log::SetEnabled(false);
             Log::SetSink([&](LogLevel, std::string_view) { ++sink_lines; });
         },
         [&] {
             // Both halves of the answer are needed. With logging still switched off the line
             // would not reach the sink either, so an unchanged count alone would not show that
             // the sink was replaced.
             const int before = sink_lines;
             Log::Info("per-run state test: a line for the default sink");
             return Log::Enabled() && sink_lines == before;
         }},
        {"the frame clock",
         [] {
             // Neither value is the default: a fresh clock has scale 1 and a fixed step of 0.02
             // seconds.
             Time::SetTimeScale(3);
             Time::SetFixedDeltaTime(0.5f);
         },
         [] { return Time::timeScale() == 1 && Time::fixedDeltaTime() == 0.02f; }},
        {"the pending transfers",
         [&] {
             PendingIo::SetHoldLimit(std::chrono::milliseconds(5));
             token = PendingIo::Open("per-run state test");
         },
         [] {
             // The default limit is read from its constant, so changing it needs no change here;
             // the names show whether the transfer opened above is still listed.
             return PendingIo::HoldLimit() == PendingIo::kDefaultHoldLimit && PendingIo::OpenNames().empty();
         }},
        {"the run's failures", [] { RunFailures::Record(RunFailures::Kind::Content, "a template"); },
         [] { return !RunFailures::Any(); }},
        {"the frame hooks", [&] { FrameHooks::Add([&] { ++hook_runs; }, "counting"); },
         [&] {
             // Hooks cannot be listed here, so the check runs them all and looks at whether the
             // counter moved.
             const int before = hook_runs;
             FrameHooks::RunAll();
             return hook_runs == before;
         }},
        {"the scene version, which only grows", [&] { version = SceneVersion::Current(); },
         [&] { return SceneVersion::Current() > version; }},
        {"the objects", [] { SceneObject::Create("left over"); }, [] { return World::SceneRoots().empty(); }},
        {"the registered scenes", [] { SceneManager::RegisterScene("Left", Json::object()); },
         [] { return !SceneManager::HasScene("Left"); }},
        {"the layer names", [] { LayerMask::SetLayerName(9, "Water"); },
         [] { return LayerMask::LayerToName(9).empty() && LayerMask::LayerToName(5) == "UI"; }},
        {"the sorting layers", [] { SortingLayers::Add("Top"); },
         [] { return SortingLayers::Names() == std::vector<std::string>{"Default"}; }},
        {"the debug lines",
         [] {
             DebugLines::Draw({0, 0, 0}, {1, 1, 1});
         },
         [] { return DebugLines::Recorded().empty(); }},
        {"the project path", [] { ProjectFiles::SetProjectPath("/nowhere"); },
         [] { return ProjectFiles::projectPath() == "."; }},
        {"the JSON bounds", [] { JsonLimits::max_depth.Set(3); },
         [] { return JsonLimits::max_depth.Get() == JsonLimits::max_depth.Default(); }},
    });
}

TEST_F(PerRunStateTest, AppBundleAndInputStateIsFreshAfterAReset) {
    // Two paths are needed to tell an open database from a newly opened one.
    const fs::path store_a = root_ / "a", store_b = root_ / "b";
    int low_memory_calls = 0;
    // Taken before any entry changes the keys. A reset has to bring back this list, which need not
    // be empty.
    const std::vector<PublicKey> build_keys = ListSigning::TrustedKeys();
    ExpectEachResets({
        {"the application's identity and paths",
         [] {
             Application::SetPlatform(RuntimePlatform::Android);
             Application::SetPersistentDataPath("/elsewhere");
             // Quit records a request and returns, which is why the check can ask for it
             // afterwards.
             Application::Quit(3);
         },
         [] {
             // The default data path is not spelled out; it is enough that the changed one is
             // gone.
             return Application::platform() == RuntimePlatform::LinuxPlayer &&
                    Application::persistentDataPath() != "/elsewhere" && !Application::quitRequested();
         }},
        // The open database is per run: after a reset the store opens the one of the new path.
        {"the settings store's database",
         [&] {
             // The key is written while the store is on path a. Until the reset the store keeps
             // that database open, so the key is still found although the check has moved the path
             // to b. After the reset the store opens b, where the key was not written.
             Application::SetPersistentDataPath(store_a.string());
             SettingsStore::SetInt("Hollin_BackSound", 0);
         },
         [&] {
             Application::SetPersistentDataPath(store_b.string());
             return !SettingsStore::HasKey("Hollin_BackSound");
         }},
        {"the low-memory listeners",
         [&] {
             ApplicationEvents::AddLowMemoryListener([&] { ++low_memory_calls; });
             ApplicationEvents::RaiseLowMemory();
         },
         [&] {
             // Deliver follows the raise, so a listener would be counted whether it is called at
             // once or on delivery.
             const int before = low_memory_calls;
             ApplicationEvents::RaiseLowMemory();
             ApplicationEvents::Deliver();
             return low_memory_calls == before;
         }},
        {"the screen", [] { Screen::SetResolution(64, 48); },
         [] {
             return Screen::width() == Screen::kDefaultWidth && Screen::height() == Screen::kDefaultHeight;
         }},
        {"the quality settings", [] { QualitySettings::current->vSyncCount = 4; },
         [] { return QualitySettings::current->vSyncCount == QualityValues{}.vSyncCount; }},
        {"the watchdog", [] { Watchdog::SetLimit(5.0); }, [] { return !Watchdog::Enabled(); }},
        {"the audio mix", [] { AudioMix::StartRecording(); }, [] { return !AudioMix::recording(); }},
        {"the asset decoders",
         [] {
             // The decoder turns ".per" files into a Font. Without it the name decodes to a
             // TextAsset, so the cast in the check gives null while the registration lasts and
             // succeeds once it is gone.
             AssetDecoders::Register(".per", [](const std::string& name, AssetBytes) {
                 return MakeRef<Font>(name, AssetBytes{});
             });
         },
         [] { return dynamic_cast<TextAsset*>(AssetDecoders::Decode("a.per", {}).get()) != nullptr; }},
        {"the asset resolvers",
         [] {
             // This resolver answers to any name at all, so a lookup of an arbitrary name finds
             // nothing only after the resolver has been dropped.
             AssetLookup::AddResolver(
                 [](std::string_view name) { return MakeRef<TextAsset>(std::string(name), AssetBytes{}); });
         },
         [] { return !AssetLookup::Find("anything"); }},
        {"the trusted list keys", [] { ListSigning::SetTrustedKeys({PublicKey{}}); },
         [&] { return ListSigning::TrustedKeys() == build_keys; }},
        {"the bundle, list and body bounds",
         [] {
             // Three separate limits share this entry; one left at 1 is enough to fail the check.
             // Comparing with Default() keeps the test valid when a default is changed.
             BundleLimits::max_entries.Set(1);
             ResourceListLimits::max_bytes.Set(1);
             WebLimits::max_body_bytes.Set(1);
         },
         [] {
             return BundleLimits::max_entries.Get() == BundleLimits::max_entries.Default() &&
                    ResourceListLimits::max_bytes.Get() == ResourceListLimits::max_bytes.Default() &&
                    WebLimits::max_body_bytes.Get() == WebLimits::max_body_bytes.Default();
         }},
        {"the input", [] { Input::SetAxis("Horizontal", 1); },
         [] { return Input::GetAxis("Horizontal") == 0; }},
    });
}

TEST_F(PerRunStateTest, UiAndTweenStateIsFreshAfterAReset) {
    // Declared outside the list because the listener added below keeps a reference to it.
    int will_render_calls = 0;
    ExpectEachResets({
        {"the UI toolkit's installation", [] { ui::UiSystem::Install(); },
         [] { return !ui::UiSystem::Installed(); }},
        {"the will-render listeners",
         [&] { ui::Canvas::AddWillRenderListener([&] { ++will_render_calls; }); },
         [&] {
             // As with the frame hooks, the listeners are called and the counter shows whether the
             // one added is still among them.
             const int before = will_render_calls;
             ui::Canvas::TellWillRender();
             return will_render_calls == before;
         }},
        {"the event system", [] { ui::EventSystem::SetPixelDragThreshold(99); },
         [] { return ui::EventSystem::pixelDragThreshold() == 10; }},
        {"the tweens' time scale", [] { tween::Tweens::SetTimeScale(4); },
         [] { return tween::Tweens::timeScale() == 1; }},
    });
}

}  // namespace
}  // namespace hollin::engine
