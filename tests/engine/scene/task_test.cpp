/*
 * Checks when coroutine tasks start, on which frame each kind of wait lets them go on, and what
 * ends them. The coroutines report through variables passed by reference, which must therefore
 * outlive them; the tests run frames and read those variables. A test either keeps the Task itself
 * or hands it to a component with StartTask, and then the task ends with that component.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace hollin::engine {
namespace {

class TaskTest : public testing::EngineTest {};

class Host : public Component {};

struct Trace {
    std::vector<std::string> steps;
};

/// Marks its flag when destroyed, to see that a cancelled task's locals are cleaned up.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

Task FrameSteps(Trace& t, bool* locals_destroyed) {
    // Lives in the coroutine's own storage, so it is destroyed when the body ends or when the task
    // is destroyed in the middle of a wait.
    Sentinel s{locals_destroyed};
    t.steps.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    t.steps.push_back("next@" + std::to_string(Time::frameCount()));
    co_await WaitFrames{2};
    t.steps.push_back("plus2@" + std::to_string(Time::frameCount()));
    // Resumes later within the same frame, which is why the trace reads end@3 and not end@4.
    co_await EndOfFrame{};
    t.steps.push_back("end@" + std::to_string(Time::frameCount()));
}

TEST_F(TaskTest, StartsEagerlyAndResumesOnLaterFrames) {
    Trace t;
    bool destroyed = false;
    Task task = FrameSteps(t, &destroyed);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"begin@0"})) << "runs up to its first wait at once";
    for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"begin@0", "next@1", "plus2@3", "end@3"}));
    EXPECT_TRUE(task.Done());
    EXPECT_TRUE(destroyed) << "locals end with the body";
}

Task WaitSeconds(double s, bool& done) {
    co_await Seconds{s};
    done = true;
}

TEST_F(TaskTest, SecondsFollowScaledGameTime) {
    bool done = false;
    Task task = WaitSeconds(0.5, done);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 9; ++i) FrameLoop::RunFrame(0.1f);
    EXPECT_FALSE(done) << "0.9 s of real time is 0.45 s of game time at half speed";
    // The tenth frame brings game time to 10 * 0.1 * 0.5 = 0.5 s, the length of the wait.
    FrameLoop::RunFrame(0.1f);
    EXPECT_TRUE(done);
}

Task WaitFor(std::function<bool()> pred, int& resumed_at) {
    co_await Until{std::move(pred)};
    resumed_at = static_cast<int>(Time::frameCount());
}

// Takes the inner task by reference, so the caller has to keep it alive while this one waits.
Task Outer(Task& inner, bool& after) {
    co_await inner;
    after = true;
}

TEST_F(TaskTest, PredicatesAndOtherTasks) {
    int flag = 0;
    int resumed_at = -1;
    Task t = WaitFor([&] { return flag == 1; }, resumed_at);
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(resumed_at, -1);
    flag = 1;
    FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(resumed_at, 2);

    bool inner_done = false, after = false;
    // The wait of 0.15 s ends between the first frame (0.1 s) and the second (0.2 s). The third
    // frame leaves room for outer to resume after inner, whichever of them is looked at first.
    Task inner = WaitSeconds(0.15, inner_done);
    Task outer = Outer(inner, after);
    FrameLoop::RunFrame(0.1f);
    EXPECT_FALSE(after);
    FrameLoop::RunFrame(0.1f);
    FrameLoop::RunFrame(0.1f);
    EXPECT_TRUE(inner_done);
    EXPECT_TRUE(after);
}

TEST_F(TaskTest, DestroyingTheComponentEndsItsTasks) {
    auto obj = SceneObject::Create("A");
    auto host = obj->AddComponent<Host>();
    Trace t;
    bool destroyed = false;
    host->StartTask(FrameSteps(t, &destroyed));
    EXPECT_EQ(host->RunningTaskCount(), 1u);
    DestroyImmediate(obj);
    EXPECT_TRUE(destroyed) << "the coroutine's locals are destroyed with the task";
    for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(0.1f);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"begin@0"}));
}

Task DestroyOwnerThenContinue(Ref<SceneObject> owner, bool& ran_after) {
    co_await NextFrame{};
    DestroyImmediate(owner);
    ran_after = true;  // the current step finishes; the task ends at its next wait
    co_await NextFrame{};
    ran_after = false;
}

// The coroutine's last line would set ran_after back to false, so finding it true shows that the
// task did not resume after its second wait.
TEST_F(TaskTest, TaskMayDestroyItsOwnComponent) {
    auto obj = SceneObject::Create("A");
    auto host = obj->AddComponent<Host>();
    bool ran_after = false;
    host->StartTask(DestroyOwnerThenContinue(obj, ran_after));
    FrameLoop::RunFrame(0.1f);
    FrameLoop::RunFrame(0.1f);
    EXPECT_TRUE(ran_after);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

Task Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

// The exception must not escape from RunFrame; it goes to the log, and the task counts as done.
TEST_F(TaskTest, AnErrorIsLoggedAndEndsTheTask) {
    LogCapture log;
    Task t = Throws();
    FrameLoop::RunFrame(0.1f);
    EXPECT_TRUE(t.Done());
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
}  // namespace hollin::engine
