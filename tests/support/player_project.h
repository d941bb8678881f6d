#pragma once
// Runs a loose-file project (a folder with Hollin/Lua/Main.lua and its templates) in the player, as the
// editor does, with a fresh temporary data folder for each test; the project is copied there first, with
// the shared checks module beside its scripts. Projects run with --strict unless a test says otherwise.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_command.h"

namespace hollin::testing {

class PlayerProjectTest : public ::testing::Test {
  protected:
    using RunResult = CommandResult;

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hollin-projects-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// Runs a copy of `source` for at most `frames` frames, unthrottled, with extra player options
    /// (which may name files of the copy as {project}); standard error is in the output too.
    RunResult RunCopyOf(const std::filesystem::path& source, int frames = 3000, std::string options = "") {
        const std::filesystem::path copy = CopyOf(source);
        for (size_t at; (at = options.find("{project}")) != std::string::npos;)
            options.replace(at, 9, copy.string());
        return RunAt(copy, frames, options);
    }
    /// Copies `source` into this test's folder, with the shared checks module (support/checks.lua)
    /// beside its scripts; returns where the copy is.
    std::filesystem::path CopyOf(const std::filesystem::path& source) {
        const std::filesystem::path copy = dir_ / "work" / source.filename();
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy(source, copy, std::filesystem::copy_options::recursive);
        if (const std::filesystem::path lua = copy / "Hollin/Lua"; std::filesystem::is_directory(lua))
            std::filesystem::copy_file(std::filesystem::path(HOLLIN_SOURCE_DIR) / "tests/support/checks.lua",
                                       lua / "checks.lua", std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    RunResult RunAt(const std::filesystem::path& project, int frames, const std::string& options = "") {
        const std::string cmd = std::string(HOLLIN_BIN_DIR) + "/hollin run --editor --log --fps 0 --frames " +
                                std::to_string(frames) + (strict_ ? " --strict " : " ") + options +
                                " --project " + project.string() + " --data-dir " + (dir_ / "data").string() +
                                " 2>&1";
        return RunCommand(cmd);
    }

    std::filesystem::path dir_;
    /// Test projects run with --strict, so the first script error ends them.
    bool strict_ = true;
};

}  // namespace hollin::testing
