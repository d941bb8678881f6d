#include "engine/frame_loop.h"

#include <chrono>

#include "engine/app/application.h"
#include "engine/app/application_events.h"
#include "engine/app/watchdog.h"
#include "engine/base/frame_phases.h"
#include "engine/base/log.h"
#include "engine/base/main_io.h"
#include "engine/base/pause_clock.h"
#include "engine/base/pending_io.h"
#include "engine/base/time.h"
#include "engine/scene/frame_hooks.h"
#include "engine/scene/isolated_call.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"
#include "engine/spatial/camera.h"
#include "engine/web/web_client.h"

namespace hollin::engine {

namespace {
// Fixed steps per frame are capped so a long stall cannot spiral.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

void FrameLoop::RunFrame(float unscaled_delta) {
    FramePhases::BeginFrame();
    const Watchdog::FrameScope deadline;
    const World::PassScope pass;
    auto& t = *Time::s_;
    t.frame_count += 1;
    t.unscaled_delta = unscaled_delta;
    t.delta = unscaled_delta * t.time_scale;
    t.unscaled_time += unscaled_delta;
    t.time += t.delta;

    // Socket steps that are ready run, and finished web requests and bundle fetches become visible
    // to this frame's code.
    MainIo::Poll();
    WebClient::PumpCompletions();
    FrameHooks::RunAll();
    // After the hooks, so that what one raises (a low-memory warning from the player) is told this frame.
    ApplicationEvents::Deliver();

    World::RunStarts();

    t.fixed_accumulator += t.delta;
    const float frame_delta = t.delta;
    for (int step = 0; t.fixed_accumulator >= t.fixed_delta && step < kMaxFixedStepsPerFrame; ++step) {
        t.fixed_accumulator -= t.fixed_delta;
        t.delta = t.fixed_delta;
        World::RunFixedUpdates();
    }
    if (t.fixed_accumulator > t.fixed_delta) t.fixed_accumulator = 0;
    t.delta = frame_delta;

    World::RunUpdates();
    TaskScheduler::RunFrameWaits();
    World::RunLateUpdates();
    Camera::RenderAll();
    TaskScheduler::RunEndOfFrameWaits();
    World::FlushDestroys();
    SceneManager::ApplyPendingSwitch();
    World::FlushDestroys();
    FramePhases::EndFrame(t.frame_count);
}

void FrameLoop::RunSettledFrame(float unscaled_delta) {
    // Transfers that end during the wait are told at once to the host code that asked for it.
    PendingIo::WaitForHolders(&WebClient::PumpBetweenFrames);
    RunFrame(unscaled_delta);
}

namespace {
/// Says so when a run ends at its limit with I/O still in flight: its results were never seen.
void ReportUnfinishedIo(int64_t frames) {
    const auto open = PendingIo::OpenNames();
    if (open.empty()) return;
    std::string names;
    for (size_t i = 0; i < open.size() && i < 5; ++i) names += (i ? ", " : "") + open[i];
    if (open.size() > 5) names += ", ...";
    Log::Warning(fmt::format("the run ended after {} frames with {} request(s) still in flight: {}", frames,
                             open.size(), names));
}
}  // namespace

int FrameLoop::Run(const LoopOptions& options) {
    // The pause clock, so that a frame held by a debugger is not counted as the next frame's delta.
    using clock = PauseClock;
    const bool real_time = options.fps > 0 || options.paced_externally;
    const bool throttled = options.fps > 0 && !options.paced_externally;
    const auto frame_time =
        throttled ? std::chrono::duration<double>(1.0 / options.fps) : std::chrono::duration<double>(0);
    auto last = clock::Now();
    auto next_frame = last;
    int64_t frames = 0;
    bool limit_reached = false;
    clock::Clock::duration frame_time_total{};  // the frames' own time, without the waits between them
    while (!Application::quitRequested()) {
        if ((options.max_frames && frames >= *options.max_frames) ||
            (options.max_seconds && Time::unscaledTime() >= *options.max_seconds)) {
            limit_reached = true;
            break;
        }
        if (real_time) {
            const auto now = clock::Now();
            const float delta = frames == 0 ? (throttled ? static_cast<float>(frame_time.count()) : 1.0f / 60)
                                            : std::chrono::duration<float>(now - last).count();
            last = now;
            RunFrame(delta);
            frame_time_total += clock::Now() - now;
        } else {
            // Unthrottled frames never outrun I/O: a request sent in one frame is seen in the next.
            PendingIo::WaitForHolders();
            const auto start = clock::Now();
            RunFrame(options.simulated_delta);
            frame_time_total += clock::Now() - start;
        }
        ++frames;
        if (options.after_frame) options.after_frame();
        if (throttled) {
            next_frame += std::chrono::duration_cast<clock::Clock::duration>(frame_time);
            if (next_frame > clock::Now()) {
                // Socket steps run while the loop waits for the next frame, and transfers that end
                // are told at once to the host code that asked for it.
                while (clock::Now() < next_frame && !Application::quitRequested()) {
                    MainIo::RunOneUntil(PauseClock::ToSteady(next_frame));
                    WebClient::PumpBetweenFrames();
                }
            } else {
                next_frame = clock::Now();  // behind: do not try to catch up with a burst of frames
            }
        }
    }
    if (limit_reached) ReportUnfinishedIo(frames);
    if (frames > 0) {
        const double ms = std::chrono::duration<double, std::milli>(frame_time_total).count();
        Log::Info(
            fmt::format("the frame loop ran {} frames, {:.4f} ms of frame time a frame ({:.3f} ms in all)",
                        frames, ms / static_cast<double>(frames), ms));
    }
    return Application::quitRequested() ? Application::exitCode() : 0;
}

}  // namespace hollin::engine
