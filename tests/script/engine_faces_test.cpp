// The scripts' faces of scene switching (Engine.SceneManagement) and of a particle system's settings
// groups (Engine.ParticleSystemModules): what a script is told on a switch, what a scene it holds
// reports afterwards, and that both kinds of view follow the live engine state rather than a copy.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "binding/binding.h"
#include "engine/audio/wav_pcm.h"
#include "engine/base/asset.h"
#include "engine/base/log.h"
#include "engine/engine_types.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/spatial/particle_system.h"
#include "engine/ui/ui_system.h"
#include "script/runtime/lua_binder.h"
#include "script_fixture.h"

namespace hollin::script::testing {
namespace {

class EngineFacesTest : public ScriptTest {
  protected:
    // The base SetUp comes first, then the two scenes every test can switch between: "town" with
    // two roots and "field" with none, so a root count tells them apart.
    void SetUp() override {
        ScriptTest::SetUp();
        engine::SceneManager::RegisterScene(
            "town", engine::Json::parse(R"({"name":"town","objects":[{"name":"Gate"},{"name":"Well"}]})"));
        engine::SceneManager::RegisterScene("field", engine::Json::parse(R"({"name":"field","objects":[]})"));
        RegisterScriptClasses(state_.Registry());
    }
    // All calls run in the one state_, so globals set by one script are still there for the next;
    // locals are not.
    std::vector<binding::Value> Run(const std::string& code) { return state_.DoString(code); }
    // Reads only the first result, so callers join several facts into one string, with
    // table.concat or the .. operator.
    std::string Text(const std::string& expression) { return Run("return " + expression).front().String(); }

    binding::ScriptState state_;
};

// One listener records and the other raises an error, so the test covers delivery, isolation of a
// failure and removal together.
TEST_F(EngineFacesTest, ListenersHearEachSwitchWithTheSceneAndStopWhenRemoved) {
    Run(R"(
        SM = Engine.SceneManagement.SceneManager
        heard = {}
        id = SM.AddSceneLoaded(function(scene)
          heard[#heard + 1] = scene.name .. ":" .. tostring(scene.isLoaded) .. ":" .. scene.rootCount
        end)
        failing = SM.AddSceneLoaded(function() error("listener broke") end)
    )");
    // The recorded "town:true:2" shows that listeners run once the new scene is loaded and its
    // roots, Gate and Well, exist.
    engine::SceneManager::LoadSceneNow("town");
    // A failing listener is reported and the others still hear of the switch.
    EXPECT_EQ(Text("table.concat(heard, ',')"), "town:true:2");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("listener broke"), std::string::npos);

    // Both ids are removed, so the next switch must add neither a "field:true:0" entry nor a
    // second reported error.
    Run("SM.RemoveSceneLoaded(id); SM.RemoveSceneLoaded(failing)");
    engine::SceneManager::LoadSceneNow("field");
    EXPECT_EQ(Text("table.concat(heard, ',')"), "town:true:2");
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(EngineFacesTest, AHeldSceneReportsWhatTheSceneManagerKnowsNow) {
    engine::SceneManager::LoadSceneNow("town");
    Run(R"(
        SM = Engine.SceneManagement.SceneManager
        town = SM.GetActiveScene()
        roots = town:GetRootGameObjects()
    )");
    // The roots come in the order of the scene's JSON, Gate before Well.
    EXPECT_EQ(Text("town.name .. tostring(town.isLoaded) .. #roots .. roots[1].name .. roots[2].name"),
              "towntrue2GateWell");
    engine::SceneManager::LoadSceneNow("field");
    // The same view, asked again after the switch: still valid, no longer loaded, no roots.
    EXPECT_EQ(Text("tostring(town:IsValid()) .. tostring(town.isLoaded) .. town.rootCount .. "
                   "#town:GetRootGameObjects() .. SM.GetActiveSceneName()"),
              "truefalse00field");
    // Validity follows registration and not loading: "town" is valid by name although "field" is
    // the active scene, while a name never registered still gives a scene object, only an invalid
    // one.
    EXPECT_EQ(Text("tostring(SM.GetSceneByName('nowhere'):IsValid()) .. "
                   "tostring(SM.GetSceneByName('town'):IsValid())"),
              "falsetrue");
    const auto nil_listener = Run("return pcall(SM.AddSceneLoaded, nil)");
    EXPECT_FALSE(nil_listener[0].Truthy());
}

// The inner block closes the second script state while its listener is still registered, and the
// switches must come after that.
TEST_F(EngineFacesTest, AListenerOfAClosedScriptStateGoesAwayWithoutAnError) {
    {
        binding::ScriptState other;
        RegisterScriptClasses(other.Registry());
        other.DoString("Engine.SceneManagement.SceneManager.AddSceneLoaded(function() end)");
    }
    engine::LogCapture log;
    // Logging is turned on so that an error raised during the switches would show in the capture.
    engine::Log::SetEnabled(true);
    // Two switches cover the first one after the state closed and also a later one.
    engine::SceneManager::LoadSceneNow("town");
    engine::SceneManager::LoadSceneNow("field");
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_TRUE(reported.empty());
}

TEST_F(EngineFacesTest, ParticleModulesReadAndWriteTheirSystemUntilItIsDestroyed) {
    engine::RegisterEngineTypes();
    // The two modules are kept as globals because later scripts use them, while the system itself
    // stays local to this script.
    Run(R"(
        local sparks = Engine.SceneObject.New("Sparks"):AddComponent("ParticleSystem")
        main, emission = sparks.main, sparks.emission
        main.duration = 2.5
        main.simulationSpeed = 0.5
        main.loop = false
        emission.enabled = false
        emission.rateOverTime = 40
    )");
    const engine::Ref<engine::SceneObject> object = engine::SceneObject::Find("Sparks");
    ASSERT_TRUE(object);
    const engine::Ref<engine::ParticleSystem> system = object->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(system);
    // The script's names differ from the fields they write: simulationSpeed lands in playbackSpeed
    // and rateOverTime in emissionRate.
    EXPECT_FLOAT_EQ(system->duration, 2.5f);
    EXPECT_FLOAT_EQ(system->playbackSpeed, 0.5f);
    EXPECT_FALSE(system->loop);
    EXPECT_FALSE(system->emissionEnabled);
    EXPECT_FLOAT_EQ(system->emissionRate, 40);
    // Now the other direction: a value set in C++ after the script took the module must be seen
    // through it, which a copy would miss.
    system->startSize = 3;
    EXPECT_EQ(Run("return main.startSize").front().Number(), 3);

    // The script still holds the module of the destroyed system; reading it must raise a Lua
    // error, which pcall turns into false and a message.
    engine::World::DestroyNow(*system);
    const auto after = Run("return pcall(function() return main.duration end)");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FALSE(after[0].Truthy());
    EXPECT_NE(after[1].String().find("has been destroyed"), std::string::npos) << after[1].String();
}

TEST_F(EngineFacesTest, CamerasRenderOnceAFrameByDepthAndCanvasesAreToldBeforeTheirLayout) {
    engine::RegisterEngineTypes();
    engine::ui::UiSystem::Install();
    // The cameras are created out of depth order, so creation order cannot pass for sorting, and
    // "Off" has a depth between the other two so that it would show up in the middle if it
    // rendered. The pre-render listener acts on frame 2 only, leaving the first frame as the plain
    // case.
    Run(R"(
        local function camera(name, depth)
          local c = Engine.SceneObject.New(name):AddComponent("Camera")
          c.depth = depth
          return c
        end
        front, back, off = camera("Front", 5), camera("Back", -1), camera("Off", 0)
        off.enabled = false
        told = {}
        Engine.Camera.AddPreRender(function(c)
          told[#told + 1] = "pre " .. c.gameObject.name
          if c == back and Engine.Time.frameCount == 2 then front.enabled = false end
        end)
        Engine.Camera.AddPostRender(function(c) told[#told + 1] = "post " .. c.gameObject.name end)
        canvas_id = Engine.Canvas.AddWillRenderCanvases(function() told[#told + 1] = "canvases" end)
    )");
    engine::FrameLoop::RunFrame(0.016f);
    // Canvases are told once, ahead of the cameras; then Back at depth -1 renders before Front at
    // depth 5.
    EXPECT_EQ(Text("table.concat(told, ', ')"), "canvases, pre Back, post Back, pre Front, post Front");
    // A listener that disables a camera keeps it from rendering that frame, and from then on.
    Run("told = {}; Engine.Canvas.RemoveWillRenderCanvases(canvas_id)");
    // Back renders first, so its pre-render call disables Front before Front's turn in the same
    // frame.
    engine::FrameLoop::RunFrame(0.016f);
    EXPECT_EQ(Text("table.concat(told, ', ')"), "pre Back, post Back");
    // The list of all cameras holds the enabled ones only: Front and Off are both missing.
    EXPECT_EQ(Text("#Engine.Camera.allCameras .. Engine.Camera.allCameras[1].gameObject.name"), "1Back");
    EXPECT_TRUE(reported.empty());
}

TEST_F(EngineFacesTest, AScriptMakesAClipThroughAPcmReaderAndBadShapesOrDataAreRefused) {
    // The data is interleaved, left then right, with indices from 1. The counter n lives outside
    // the reader, so the left ramp runs on across chunks, while i == 1 puts the 7 at the start of
    // each chunk.
    const auto made = Run(R"(
        told = {}
        local n = 0
        return Engine.AudioClip.Create("tone", 5000, 2, 8000, false,
          function(data)
            told[#told + 1] = #data
            for i = 1, #data, 2 do
              data[i] = (n % 100) / 100      -- left: a ramp over 100 frames
              data[i + 1] = i == 1 and 7 or 0 -- right: one clipped sample a chunk
              n = n + 1
            end
          end,
          function(frame) told[#told + 1] = "from " .. frame end)
    )");
    ASSERT_EQ(made.size(), 1u);
    const auto* object = made[0].Get<binding::ObjectRef>();
    ASSERT_TRUE(object && *object);
    // The script's value holds a plain engine object, so the cast is what proves that Create
    // returned an audio clip.
    const engine::Ref<engine::AudioClip> clip(dynamic_cast<engine::AudioClip*>(object->get()));
    ASSERT_TRUE(clip);
    // Told where reading starts, then asked for the clip in chunks of 4096 frames at most.
    EXPECT_EQ(Text("table.concat(told, ',')"), "from 0,8192,1808");
    EXPECT_EQ(clip->samples(), 5000u);
    EXPECT_EQ(clip->channels(), 2);
    const engine::PcmReader pcm(*clip);
    ASSERT_TRUE(pcm.ok()) << pcm.reason();
    EXPECT_EQ(pcm.frequency(), 8000);
    // Frame 150 is 50 steps into its ramp of 100, hence 0.5.
    EXPECT_NEAR(pcm.Sample(150, 0), 0.5f, 1e-4);
    EXPECT_NEAR(pcm.Sample(0, 1), 1.0f, 1e-4) << "louder samples are clipped";
    EXPECT_NEAR(pcm.Sample(4096, 1), 1.0f, 1e-4) << "the second chunk starts its own array";
    EXPECT_EQ(pcm.Sample(1, 1), 0.0f);

    // Without a reader the clip is silence, every sample of it.
    const auto quiet = Run("return Engine.AudioClip.Create('quiet', 3000, 1, 8000, false)");
    const auto* quiet_object = quiet.empty() ? nullptr : quiet[0].Get<binding::ObjectRef>();
    ASSERT_TRUE(quiet_object && *quiet_object);
    const engine::PcmReader quiet_pcm(*dynamic_cast<engine::AudioClip*>(quiet_object->get()));
    ASSERT_TRUE(quiet_pcm.ok()) << quiet_pcm.reason();
    int loud = 0;
    // Counts the samples that are not zero, so a failure gives one message with their number
    // instead of up to 3000.
    for (int frame = 0; frame < 3000; ++frame) loud += quiet_pcm.Sample(frame, 0) != 0.0f;
    EXPECT_EQ(loud, 0);

    // Pairs a call with a piece of the message it must fail with, so the rest of the wording may
    // change freely.
    struct Refused {
        const char* call;
        const char* error;
    };
    // The first four rows are refused for their shape. The last two fail inside the reader, which
    // shows that the reader runs during Create and that its errors reach the caller.
    const Refused refused[] = {
        {"Engine.AudioClip.Create('x', 0, 1, 8000, false)", "at least one sample frame"},
        {"Engine.AudioClip.Create('x', 10, 9, 8000, false)", "1 to 8 channels"},
        {"Engine.AudioClip.Create('x', 10, 1, 0, false)", "frequency"},
        {"Engine.AudioClip.Create('x', 2^40, 2, 8000, false)", "MiB a made clip may hold"},
        {"Engine.AudioClip.Create('x', 10, 1, 8000, false, function(d) d[3] = 'loud' end)",
         "element 3 of its data not a number"},
        {"Engine.AudioClip.Create('x', 10, 1, 8000, false, function(d) error('synth broke') end)",
         "synth broke"},
    };
    for (const auto& c : refused) {
        // The call is built into a function so that its error is raised inside pcall. Success
        // would also give two results, true and the clip, so the first value decides and not the
        // count.
        const auto result = Run(std::string("return pcall(function() return ") + c.call + " end)");
        ASSERT_EQ(result.size(), 2u) << c.call;
        EXPECT_FALSE(result[0].Truthy()) << c.call;
        EXPECT_NE(result[1].String().find(c.error), std::string::npos)
            << c.call << ": " << result[1].String();
    }
    // Without a reader the clip is silence.
    EXPECT_EQ(Run("return Engine.AudioClip.Create('quiet', 10, 1, 8000, true).samples").front().Number(), 10);
}

}  // namespace
}  // namespace hollin::script::testing
