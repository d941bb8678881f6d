#include "app/low_memory_feed.h"

#include <algorithm>
#include <utility>

#include "engine/app/application_events.h"
#include "engine/base/time.h"
#include "engine/scene/frame_hooks.h"

namespace hollin::app {

LowMemoryFeed::LowMemoryFeed(std::vector<std::int64_t> frames) : frames_(std::move(frames)) {
    if (frames_.empty()) return;
    hook_ = engine::FrameHooks::Add(
        [this] {
            // A frame named twice warns twice, as two warnings from the system would.
            const auto due = std::count(frames_.begin(), frames_.end(), engine::Time::frameCount());
            for (auto i = due; i > 0; --i) engine::ApplicationEvents::RaiseLowMemory();
        },
        "low-memory warnings");
}

LowMemoryFeed::~LowMemoryFeed() {
    if (hook_) engine::FrameHooks::Remove(hook_);
}

}  // namespace hollin::app
