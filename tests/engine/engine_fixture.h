#pragma once
// A clean engine for each test: no objects, no scenes, time at zero.

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "engine/app/application.h"
#include "engine/base/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"

namespace hollin::engine::testing {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() { hollin::testing::ResetProcessState(); }
};

}  // namespace hollin::engine::testing
