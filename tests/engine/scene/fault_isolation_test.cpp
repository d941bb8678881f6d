// One failing callback cannot stop the game: each callback of a frame phase fails alone, is logged
// with the name of what it belongs to, and the rest of the frame, and the frames after, go on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/component_types.h"
#include "engine/scene/frame_hooks.h"
#include "engine/scene/scene_object.h"
#include "engine/web/web_client.h"
#include "engine/web/web_request.h"

namespace hollin::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

/// Throws from the one hook it is told to break.
class Faulty : public Component {
  public:
    // Name of the hook that throws, such as "Update"; while it is empty no hook throws.
    std::string broken;

  protected:
    void Start() override { Fail("Start"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void FixedUpdate() override { Fail("FixedUpdate"); }

  private:
    void Fail(const char* hook) const {
        // The comparison is by content, since one side is a std::string. The message, for example
        // "Update broke", is what the cases expect at the end of the log line.
        if (broken == hook) throw std::runtime_error(std::string(hook) + " broke");
    }
};

/// Counts every hook it receives.
class Healthy : public Component {
  public:
    // Public so that the tests can compare them with the number of frames run.
    int starts = 0, updates = 0, lates = 0, fixeds = 0;

  protected:
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void FixedUpdate() override { ++fixeds; }
};

// Counts the frames in which the task is resumed and does not end by itself. The counter belongs
// to the caller and must outlive the last resumption.
Task CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame{};
        ++frames;
    }
}

// The first test returns false, so the task suspends; the second, with tests at 2, throws while
// the wait is polled. The line after the await must then not be reached. The counter lives in the
// coroutine's frame, so the lambda's reference to it holds across the suspension.
Task WaitOnBrokenCondition(bool& resumed) {
    int tests = 0;
    Until broken{[&tests]() -> bool {
        if (++tests > 1) throw std::runtime_error("the condition broke");  // fine when first tested
        return false;
    }};
    co_await broken;
    resumed = true;
}

class FaultIsolationTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DefineComponent<Faulty>("Faulty").Register();
        DefineComponent<Healthy>("Healthy").Register();
        Time::SetFixedDeltaTime(kDelta);  // one fixed step per frame
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and dir_
        // is taken from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "hollin-faults-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Removes hooks still registered when an assertion left the loop early; normally the loop
        // has emptied the list.
        for (int id : hooks_) FrameHooks::Remove(id);
        // The web client is stopped before its files are deleted, because requests read from dir_.
        WebClient::Shutdown();
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }

  public:
    // Serves both as frame time and as fixed step, so one RunFrame gives exactly one FixedUpdate.
    static constexpr float kDelta = 0.02f;
    // Ids of the hooks to remove. Public, like dir_, because the case lambdas reach it through a
    // FaultIsolationTest&, which protected access from the derived test class does not allow.
    std::vector<int> hooks_;
    fs::path dir_;
};

TEST_F(FaultIsolationTest, AFailingCallbackIsLoggedByNameAndEverythingElseGoesOn) {
    struct Case {
        const char* label;
        // Sets up the failing callback; returns whether what it broke left its neighbours alone.
        std::function<std::function<bool()>(FaultIsolationTest&, Component& host)> arm;
        // Part of the first line captured in the log; it has to name the callback and its owner.
        const char* logged;
    };
    // Makes the arm function for a component hook. The cast holds because the loop below passes
    // the Faulty component as host. There is nothing more to check for these cases, so the
    // returned function is true.
    auto breaking = [](const char* hook) {
        return [hook](FaultIsolationTest&, Component& host) -> std::function<bool()> {
            static_cast<Faulty&>(host).broken = hook;
            return [] { return true; };
        };
    };
    const std::vector<Case> cases = {
        {"Update", breaking("Update"), "Update of 'Broken' (Faulty) failed: Update broke"},
        {"LateUpdate", breaking("LateUpdate"), "LateUpdate of 'Broken' (Faulty) failed: LateUpdate broke"},
        {"FixedUpdate", breaking("FixedUpdate"),
         "FixedUpdate of 'Broken' (Faulty) failed: FixedUpdate broke"},
        {"Start", breaking("Start"), "Start of 'Broken' (Faulty) failed: Start broke"},
        {"frame hook",
         [](FaultIsolationTest& t, Component&) -> std::function<bool()> {
             // The id goes into hooks_ so that the throwing hook is removed with the counting one
             // at the end of the case.
             t.hooks_.push_back(FrameHooks::Add([] { throw std::runtime_error("hook broke"); }, "gauges"));
             return [] { return true; };
         },
         "frame hook 'gauges' failed: hook broke"},
        {"task wait condition",
         [](FaultIsolationTest&, Component& host) -> std::function<bool()> {
             // Shared because the check runs after this lambda has returned; the copy it holds
             // also keeps the flag alive for the task, which has a plain reference.
             auto resumed = std::make_shared<bool>(false);
             host.StartTask(WaitOnBrokenCondition(*resumed));
             // The failed task must be dropped, not resumed as if its condition had come true and
             // not left waiting.
             return [resumed, &host] { return !*resumed && host.RunningTaskCount() == 0; };
         },
         "the wait condition of a task of 'Broken' (Faulty) failed: the condition broke"},
        {"web request completion handler",
         [](FaultIsolationTest& t, Component&) -> std::function<bool()> {
             // A file URL lets the request complete without a server.
             std::ofstream(t.dir_ / "a.txt") << "a";
             const std::string url = FileUrl(t.dir_ / "a.txt");
             auto later_ran = std::make_shared<bool>(false);
             // Two requests are sent, and the first one's handler throws; the second handler must
             // still run.
             WebRequest::Get(url)->Send([](WebRequest&) { throw std::runtime_error("handler broke"); });
             WebRequest::Get(url)->Send([later_ran](WebRequest&) { *later_ran = true; });
             // Waiting pumps the completions, as the frame loop does.
             EXPECT_TRUE(WebClient::WaitAll(20s));
             return [later_ran] { return *later_ran; };
         },
         "the completion handler of the web request file://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResetEngine();
        // Capturing starts after the reset, so what the reset may log cannot take the place of the
        // first line checked below.
        LogCapture log;
        // The failing component sits between two healthy ones on every per-frame list.
        auto before = SceneObject::Create("Before")->AddComponent<Healthy>();
        const auto broken = SceneObject::Create("Broken");
        auto faulty = broken->AddComponent<Faulty>();
        auto after = SceneObject::Create("After")->AddComponent<Healthy>();
        int task_frames = 0;
        after->StartTask(CountFrames(task_frames));
        int hook_runs = 0;
        hooks_.push_back(FrameHooks::Add([&hook_runs] { ++hook_runs; }));
        // Armed last, when the neighbours and the log capture are in place, because the web case
        // already fails inside this call.
        const std::function<bool()> neighbours_fine = c.arm(*this, *faulty);

        constexpr int kFrames = 3;
        for (int i = 0; i < kFrames; ++i) FrameLoop::RunFrame(kDelta);

        ASSERT_FALSE(log.Lines().empty());
        // A hook such as Update fails again in each of the three frames; checking the first line
        // is enough for the name and the level.
        EXPECT_THAT(log.Lines().front().text, HasSubstr(c.logged));
        EXPECT_EQ(log.Lines().front().level, LogLevel::Error);
        EXPECT_TRUE(neighbours_fine());
        for (const auto& h : {before, after}) {
            // Three frames give one Start and three of each per-frame hook. A failure that cut a
            // phase short would leave a neighbour with fewer.
            EXPECT_EQ(h->starts, 1);
            EXPECT_EQ(h->updates, kFrames);
            EXPECT_EQ(h->lates, kFrames);
            EXPECT_EQ(h->fixeds, kFrames);
        }
        EXPECT_EQ(task_frames, kFrames);
        EXPECT_EQ(hook_runs, kFrames);
        // The counting hook refers to hook_runs, which ends with this iteration, so it must be
        // gone before the next case runs a frame.
        for (int id : hooks_) FrameHooks::Remove(id);
        hooks_.clear();
    }
}

TEST_F(FaultIsolationTest, ASwitchGoesOnPastFailingLifecycleHooksAndListeners) {
    // Fails on the way in and on the way out, so a single switch meets both: OnDestroy in the old
    // scene and Awake in the new one.
    class Grumpy : public Component {
      protected:
        void Awake() override { throw std::runtime_error("no awakening"); }
        void OnDestroy() override { throw std::runtime_error("no goodbye"); }
    };
    DefineComponent<Grumpy>("Grumpy").Register();
    SceneManager::RegisterScene(
        "first",
        Json::parse(R"({"objects":[{"name":"Old","components":[{"type":"Grumpy"},{"type":"Healthy"}]}]})"));
    SceneManager::RegisterScene(
        "second",
        Json::parse(R"({"objects":[{"name":"New","components":[{"type":"Grumpy"},{"type":"Healthy"}]}]})"));
    // The first scene is loaded before the listeners and the log capture exist, so heard and the
    // log concern the second switch alone.
    SceneManager::LoadSceneNow("first");
    int heard = 0;
    // Added before the counting listener, which would stay at 0 if the exception ended the round
    // of calls.
    SceneManager::AddSceneLoadedListener([](const std::string&) { throw std::runtime_error("deaf"); });
    SceneManager::AddSceneLoadedListener([&heard](const std::string&) { ++heard; });

    LogCapture log;
    // This call requests the switch; the frame that follows carries it out.
    ASSERT_TRUE(SceneManager::LoadScene("second"));
    FrameLoop::RunFrame(kDelta);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "second");
    EXPECT_FALSE(SceneObject::Find("Old"));
    const Ref<SceneObject> fresh = SceneObject::Find("New");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(heard, 1) << "the listener after the failing one heard of the switch";
    FrameLoop::RunFrame(kDelta);
    // The count is 1 after two frames: the frame that made the switch gave the new scene no
    // Update.
    EXPECT_EQ(fresh->GetComponent<Healthy>()->updates, 1) << "the new scene runs";
    EXPECT_TRUE(log.Contains("OnDestroy of 'Old' (Grumpy) failed: no goodbye"));
    EXPECT_TRUE(log.Contains("Awake of 'New' (Grumpy) failed: no awakening"));
    EXPECT_TRUE(log.Contains("a scene-loaded listener of scene 'second' failed: deaf"));
}

}  // namespace
}  // namespace hollin::engine
