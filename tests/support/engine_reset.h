#pragma once
// Back to a fresh process as far as the engine goes: no objects, scenes, waits, decoders or limits of tests.

#include "engine/application.h"
#include "engine/asset_decoders.h"
#include "engine/bundle_limits.h"
#include "engine/json_limits.h"
#include "engine/layers.h"
#include "engine/resource_list.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/task.h"
#include "engine/time.h"
#include "engine/world.h"

namespace hollin::testing {

inline void ResetEngineState() {
    engine::World::Reset();
    engine::SceneManager::Reset();
    engine::TaskScheduler::Clear();
    engine::Time::Reset();
    engine::Application::Reset();
    engine::AssetDecoders::RestoreDefaults();
    engine::Screen::Reset();
    engine::LayerMask::Reset();
    engine::JsonLimits::Reset();
    engine::BundleLimits::Reset();
    engine::ResourceListLimits::max_bytes.Reset();
}

}  // namespace hollin::testing
