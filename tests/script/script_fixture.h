/*
 * Brackets each script test between two resets of the process state, so that nothing set by one
 * test reaches the next. SetUp resets first, then makes the folder, points the persistent data
 * path into it and installs a handler that appends each script error to reported, where the test
 * can look at it. A class that overrides SetUp has to call this one before it registers anything,
 * or the reset would come after its own work.
 */
#pragma once
// A clean engine, application core and script host for each test, a temporary folder, and the script
// errors that reached the report.

#include <gtest/gtest.h>
#include <unistd.h>
#include "support/process_reset.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binding/script_error.h"
#include "core/app_const.h"
#include "core/app_facade.h"
#include "core/boot_services.h"
#include "core/core_types.h"
#include "core/facade.h"
#include "core/lua_const.h"
#include "core/main.h"
#include "core/manager_catalog.h"
#include "core/noti_const.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"
#include "engine/tween/tweener.h"
#include "script/runtime/binding_catalog.h"
#include "script/util/script_errors.h"
#include "script/util/util.h"

namespace hollin::script::testing {

namespace fs = std::filesystem;

class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reset();
        // The process id and the test name keep test processes that run side by side apart; the
        // removal below clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("hollin-script-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Application::SetPersistentDataPath((dir_ / "persistent").string());
        ScriptErrors::SetHandler([this](const binding::ScriptError& e) { reported.push_back(e.what()); });
    }
    void TearDown() override {
        Reset();
        // The handler captures this, so it must be gone before the fixture is destroyed.
        ScriptErrors::SetHandler({});
        std::error_code ec;
        // With an error code a failed removal does not throw out of the teardown.
        fs::remove_all(dir_, ec);
    }

    static void Reset() {
        hollin::testing::ResetProcessState();
        engine::Log::SetEnabled(false);
    }

    /// Writes `text` to `relative` below the temporary folder, creating folders; returns the path.
    fs::path Write(const fs::path& relative, const std::string& text) const {
        const fs::path path = dir_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    const fs::path& dir() const { return dir_; }

    std::vector<std::string> reported;

  private:
    fs::path dir_;
};

}  // namespace hollin::script::testing
