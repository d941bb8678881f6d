#pragma once
// A clean engine and a clean application core for each test.

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/boot_services.h"
#include "core/core_types.h"
#include "core/facade.h"
#include "core/first_scene.h"
#include "core/lua_const.h"
#include "core/main.h"
#include "core/manager_catalog.h"
#include "core/noti_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"

namespace hollin::core::testing {

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reset();
        engine::RegisterEngineTypes();
        RegisterCoreTypes();
        RegisterFirstScene();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        hollin::testing::ResetProcessState();
        // Booting Main can leave the engine log off, so the reset turns it back on for tests that
        // read log lines.
        engine::Log::SetEnabled(true);
    }
};

}  // namespace hollin::core::testing
