/*
 * Compares the frame number with the configured windows at construction and again from a frame
 * hook, and switches the application's offline flag when the answer changes.
 */
#include "app/offline_feed.h"

#include <utility>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::app {

OfflineFeed::OfflineFeed(std::vector<PlayerOptions::OfflineWindow> windows) : windows_(std::move(windows)) {
    if (windows_.empty()) return;
    Apply();
    hook_ = engine::FrameHooks::Add([this] { Apply(); }, "offline windows");
}

OfflineFeed::~OfflineFeed() {
    if (hook_) engine::FrameHooks::Remove(hook_);
    if (!windows_.empty()) engine::Application::SetOffline(false);
}

void OfflineFeed::Apply() {
    const std::int64_t frame = engine::Time::frameCount();
    bool offline = false;
    // Both ends are included, overlapping windows simply add up, and one without a last frame
    // stays open: 10-12 covers frames 10, 11 and 12.
    for (const auto& w : windows_) offline = offline || (frame >= w.first && (!w.last || frame <= *w.last));
    if (offline == engine::Application::offline()) return;
    engine::Application::SetOffline(offline);
    engine::Log::Info(offline ? "the network is gone (--offline)" : "the network is back (--offline)");
}

}  // namespace hollin::app
