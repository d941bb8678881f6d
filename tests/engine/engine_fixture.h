#pragma once
// A clean engine for each test: no objects, no scenes, time at zero.

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "engine/application.h"
#include "engine/scene_manager.h"
#include "engine/task.h"
#include "engine/time.h"
#include "engine/world.h"

namespace hollin::engine::testing {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    static void ResetEngine() { hollin::testing::ResetProcessState(); }
};

}  // namespace hollin::engine::testing
